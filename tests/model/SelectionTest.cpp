/*
 * Checks how ProductManager answers questions about the current device from three things: the list
 * of connected products, the selected id, and the linkage flag with its group. With linkage off,
 * the selected id picks one product; with it on, the group answers instead, even when it does not
 * exist yet. The fixture changes the selection after the manager has been built, so the manager
 * has to consult it on each query.
 */
#include <gtest/gtest.h>

#include <thread>

#include "model/ProductManager.h"

namespace luxa::model {
namespace {

// LED counts other than 32 are passed where the origin of a count matters, so that the product's
// own number cannot be confused with the default.
std::shared_ptr<ProductModel> product(int type, const std::string& port, int leds = 32) {
    auto model = createProductModel(type);
    model->type = type;
    model->port = port;
    model->name = productModelName(type);
    model->ledCount = leds;
    return model;
}

class SelectionTest : public ::testing::Test {
protected:
    // Has to be declared before manager, which is constructed from it and keeps looking at it
    // afterwards.
    DeviceSelectionState selection;
    ProductManager manager{selection};
};

// The flag can be set before any group exists. Queries then give neutral answers: a fixed id, no
// mode, zero LEDs, and power reported as on.
TEST_F(SelectionTest, LinkedWithoutAGroup) {
    selection.isLinkage = true;
    EXPECT_EQ(manager.currentDeviceId(), "999999-linkName");
    EXPECT_EQ(manager.currentModeAttribute(), nullptr);
    EXPECT_EQ(manager.ledCount("anything"), 0);
    EXPECT_TRUE(manager.isCurrentPowerOn());
    EXPECT_FALSE(manager.hasWirelessManagerSelected());
}

TEST_F(SelectionTest, NothingSelected) {
    // A connected product is not selected merely by being the only one in the list.
    manager.products->push_back(product(2, "COM1"));
    EXPECT_EQ(manager.currentProduct(), nullptr);
    EXPECT_EQ(manager.currentDeviceId(), "");
    EXPECT_EQ(manager.currentModeAttribute(), nullptr);
    EXPECT_TRUE(manager.isCurrentPowerOn());
    EXPECT_FALSE(manager.hasWirelessManagerSelected());
}

TEST_F(SelectionTest, SingleProductQueries) {
    auto bar = product(2, "COM1", 40);
    auto usb = product(10, "COM2");
    manager.products->push_back(bar);
    manager.products->push_back(usb);
    selection.selectedId = bar->getIdentityID();

    EXPECT_EQ(manager.currentProduct(), bar);
    // Compares addresses: callers get the product's own attribute object, so a change made through
    // the pointer reaches the product.
    EXPECT_EQ(manager.currentModeAttribute(), &bar->modeAttribute);
    EXPECT_EQ(manager.ledCount(bar->getIdentityID()), 40);
    EXPECT_EQ(manager.ledCount("missing"), 0);
    EXPECT_FALSE(manager.hasWirelessManagerSelected());
    bar->isOn = false;
    EXPECT_FALSE(manager.isCurrentPowerOn());

    // Type 10 is a wireless manager and type 2 is not, so changing the selected id alone flips the
    // answer.
    selection.selectedId = usb->getIdentityID();
    EXPECT_TRUE(manager.hasWirelessManagerSelected());
}

TEST_F(SelectionTest, LinkedGroupIsCreatedOnceAndSharesTheProductList) {
    manager.products->push_back(product(2, "COM1", 8));
    LinkedGroup& group = manager.enterLinkedGroup(manager.products);
    EXPECT_TRUE(selection.isLinkage);
    EXPECT_EQ(manager.ledCount(""), 32) << "the group counts 32 LEDs whatever its devices have";
    EXPECT_EQ(manager.currentModeAttribute(), &group.modeAttribute);

    // Added after the group was made, and yet the group sees it, because both hold the same list
    // and not a copy.
    manager.products->push_back(product(10, "COM2"));
    EXPECT_EQ(group.devices->size(), 2u) << "the group follows the manager's list";
    EXPECT_TRUE(manager.hasWirelessManagerSelected());

    selection.isLinkage = false;
    auto other = std::make_shared<ProductList>();
    // The group already exists, so the other list is ignored. The call still switches linkage back
    // on, which had been turned off just above.
    LinkedGroup& again = manager.enterLinkedGroup(other);
    EXPECT_EQ(&again, &group);
    EXPECT_EQ(again.devices, manager.products) << "the first device list stays";
    EXPECT_TRUE(selection.isLinkage);

    group.isOn = false;
    EXPECT_FALSE(manager.isCurrentPowerOn());
}

TEST_F(SelectionTest, SelectedWirelessManagersFollowTheSelection) {
    auto first = product(10, "COM1");
    auto bar = product(9, "COM2");
    auto second = product(10, "COM3");
    *manager.products = {first, bar, second};
    auto ids = [this] {
        std::vector<std::string> out;
        for (const auto& m : manager.selectedWirelessManagers()) out.push_back(m->getIdentityID());
        return out;
    };
    using Ids = std::vector<std::string>;

    selection.selectedId = bar->getIdentityID();
    EXPECT_EQ(ids(), Ids{}) << "a selected light bar is no manager";
    selection.selectedId = second->getIdentityID();
    EXPECT_EQ(ids(), Ids{second->getIdentityID()});

    selection.isLinkage = true;
    EXPECT_EQ(ids(), Ids{}) << "linked without a group: nothing is driven yet";
    EXPECT_FALSE(manager.hasWirelessManagerSelected());
    manager.linkedGroup = std::make_shared<LinkedGroup>();
    manager.linkedGroup->devices = nullptr;
    EXPECT_EQ(ids(), Ids{}) << "a group without a list holds nothing";
    // Two managers are connected, but the group holds the bar alone. Membership in the group
    // decides, not being connected.
    manager.linkedGroup->devices = std::make_shared<ProductList>(ProductList{bar});
    EXPECT_EQ(ids(), Ids{}) << "the connected managers outside the group are not driven";
    manager.linkedGroup->devices = manager.products;
    EXPECT_EQ(ids(), (Ids{first->getIdentityID(), second->getIdentityID()})) << "the group's, in list order";
    EXPECT_TRUE(manager.hasWirelessManagerSelected());
}

TEST(HasSameMacTest, ComparesLengthAndEveryByte) {
    K5TSubdeviceModel sub;
    sub.mac = {1, 2, 3, 4, 5, 6};
    EXPECT_FALSE(hasSameMac(sub, {1, 2, 3}));
    EXPECT_TRUE(hasSameMac(sub, {1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(hasSameMac(sub, {1, 2, 3, 4, 5, 7}));
    // Two empty addresses count as equal, since the lengths match and there is no byte to differ.
    sub.mac.clear();
    EXPECT_TRUE(hasSameMac(sub, {}));
}

TEST(SelectionInstancesTest, EachThreadHasItsOwn) {
    ProductManager* main = &ProductManager::instance();
    EXPECT_EQ(main, &ProductManager::instance());
    bool workerHasItsOwn = false;
    // Compared inside the worker while its instance is alive; join ensures the result is written
    // before it is read.
    std::thread([&] { workerHasItsOwn = &ProductManager::instance() != main; }).join();
    EXPECT_TRUE(workerHasItsOwn);
    EXPECT_EQ(&main->selection(), &DeviceSelectionState::instance());
}

}  // namespace
}  // namespace luxa::model
