/*
 * Builds the products that the mode page tests run on and reads back the colours sent for them. A
 * product is filled in completely, appended to the shared product list and then selected, so pages
 * made from the services see it as the current one. Those services point at the fixture's own
 * members, so a page must not outlive the fixture. Colours sent through the output end up in the
 * recording device thread, whose requests can be flattened for comparison.
 */
#include "ModesFixture.h"

#include "shell/frame/PageFactory.h"

namespace luxa::pages::test {

ModesFixture::ModesFixture() = default;

ModePageServices ModesFixture::services(bool withControllers) {
    shell::PageServices page;
    page.products = &products;
    page.stores = &stores;
    page.colorOutput = &output;
    // Without controllers the field keeps its initial value.
    if (withControllers) page.modeControllers = &registry();
    return ModePageServices(page);
}

std::shared_ptr<model::ProductModel> ModesFixture::addBar(const std::string& port, int rightBottom, int right, int top,
                                                          int left, int leftBottom) {
    auto bar = model::createProductModel(1);
    bar->type = 1;
    bar->name = "Bar";
    bar->port = port;
    bar->rightBottom = rightBottom;
    bar->right = right;
    bar->top = top;
    bar->left = left;
    bar->leftBottom = leftBottom;
    bar->ledCount = rightBottom + right + top + left + leftBottom;
    products.products->push_back(bar);
    // Selecting comes last because the selected identity follows fields such as the type.
    select(bar);
    return bar;
}

std::shared_ptr<model::ProductWirelessManagerModel> ModesFixture::addManager(const std::string& port,
                                                                             const std::vector<int>& subdeviceTypes) {
    auto manager = std::dynamic_pointer_cast<model::ProductWirelessManagerModel>(model::createProductModel(10));
    manager->type = 10;
    manager->name = "Hub";
    manager->port = port;
    manager->top = manager->leftBottom = manager->rightBottom = manager->left = manager->right = 0;
    int index = 0;
    for (int type : subdeviceTypes) {
        auto sub = std::dynamic_pointer_cast<model::WirelessSubdeviceModel>(model::createProductModel(type));
        sub->type = type;
        sub->deviceIndex = index;
        // The index as last number gives the sub-devices of one manager distinct addresses.
        sub->mac = {1, 2, 3, 4, 5, index};
        sub->areaIndex = 0;
        sub->manager = manager;
        manager->wirelessDeviceList.push_back(sub);
        ++index;
    }
    products.products->push_back(manager);
    select(manager);
    return manager;
}

std::vector<model::RgbColor> ModesFixture::flatSides(const device::ColorSendRequest& request) {
    std::vector<model::RgbColor> flat;
    if (!request.sides) return flat;
    // This order matches the flat LED index: with 2 right-bottom LEDs, flat index 3 is the second
    // one of the right side.
    for (const auto* side : {&request.sides->rightBottom, &request.sides->right, &request.sides->top,
                             &request.sides->left, &request.sides->leftBottom}) {
        flat.insert(flat.end(), side->begin(), side->end());
    }
    return flat;
}

}  // namespace luxa::pages::test
