/*
 * Checks how a numeric product type leads to a name, an image path and a model object with its
 * lamp layout, and how identity strings are built from a model's fields. Types without an entry of
 * their own fall back to a general name or to the light bar class. Sub-devices set their own type,
 * while a light bar waits for its caller to do so before an identity makes sense.
 */
#include <gtest/gtest.h>

#include "model/ProductModel.h"

namespace luxa::model {
namespace {

TEST(ProductModelTableTest, NamesAndImagesWithFallbacks) {
    const std::pair<int, const char*> names[] = {
        {1, "Kandrel Luxa Three M5"}, {0, "Kandrel Luxa Three N6D"}, {2, "Tervo-4"},   {3, "Tervo-5"},
        {6, "Tervo-3-V8Q"},          {7, "Tervo-3-T9"},             {11, "Tervo-3-T9-J"}, {4, "NIMRA K5T"},
        {8, "NIMRA K8R"},            {9, "NIMRA Zavel"},            {10, "USB-RF"},     {5, "LUXA-Product"},
        {-1, "LUXA-Product"},
    };
    for (const auto& [type, name] : names) EXPECT_EQ(productModelName(type), name) << type;
    // The list above has 11 types with a name of their own; 5 and -1 have none and show the
    // fallback.
    EXPECT_EQ(productModelNames().size(), 11u);
    EXPECT_EQ(getProductImg(2), "assets/images/tervo_product.png");
    EXPECT_EQ(getProductImg(4), "assets/images/nimra_k5t_icon.png");
    EXPECT_EQ(getProductImg(8), "assets/images/nimra_8r_icon.png");
    EXPECT_EQ(getProductImg(9), "assets/images/nimra_zavel_small.png");
    EXPECT_EQ(getProductImg(10), "assets/images/usb_small.png");
}

TEST(ProductModelTest, CreateProductModelPicksTheClassByType) {
    // 12 is not among the named types and still gives a light bar, the class used when no special
    // one fits.
    const auto bar = createProductModel(12);
    ASSERT_NE(dynamic_cast<LightBarModel*>(bar.get()), nullptr);
    EXPECT_EQ(bar->type, -1) << "the caller stores the type";
    EXPECT_EQ(bar->ledCount, 32);
    // The five sections must add up to ledCount: 12 + 4 + 4 + 6 + 6 = 32.
    EXPECT_EQ((std::array{bar->top, bar->leftBottom, bar->rightBottom, bar->left, bar->right}),
              (std::array{12, 4, 4, 6, 6}));
    EXPECT_DOUBLE_EQ(bar->redGain, 0.45);
    EXPECT_EQ(static_cast<LightBarModel&>(*bar).direction, LightEffectDirectionEnum::all);
    EXPECT_EQ(bar->modeAttribute.modeKey, "NULL");

    for (int type : {4, 8}) {
        const auto sub = createProductModel(type);
        auto* subdevice = dynamic_cast<WirelessSubdeviceModel*>(sub.get());
        ASSERT_NE(subdevice, nullptr);
        EXPECT_EQ(sub->type, type);
        EXPECT_EQ(sub->ledCount, 5);
        // A sub-device has 5 lamps but no sections, so code that walks the sections finds none.
        EXPECT_EQ(sub->top + sub->leftBottom + sub->rightBottom + sub->left + sub->right, 0);
        EXPECT_DOUBLE_EQ(sub->greenGain, 1.0);
        EXPECT_EQ(subdevice->areaIndex, 255);
    }
    // The loop above checks the shared base class; these casts tell the two kinds of sub-device
    // apart.
    EXPECT_NE(dynamic_cast<K5TSubdeviceModel*>(createProductModel(4).get()), nullptr);
    EXPECT_NE(dynamic_cast<K8RSubdeviceModel*>(createProductModel(8).get()), nullptr);
    EXPECT_NE(dynamic_cast<ProductWirelessManagerModel*>(createProductModel(10).get()), nullptr);
}

TEST(ProductModelTest, Identities) {
    auto bar = createProductModel(7);
    // Type, port and name are the three parts of the identity, so all of them are set first.
    bar->type = 7;
    bar->port = "COM5";
    bar->name = productModelName(7);
    EXPECT_EQ(bar->getIdentityID(), "7-COM5-Tervo-3-T9");

    K5TSubdeviceModel sub;
    sub.deviceIndex = 0;
    sub.port = "COM9";
    // Called through the base type to prove that the override is virtual. The port is set, yet it
    // does not show in "4-0", which holds the type and the device index.
    const ProductModel& asProduct = sub;
    EXPECT_EQ(asProduct.getIdentityID(), "4-0") << "the sub-device identity overrides the product's";
    // The config id is made of the six mac numbers, zero until set. It leaves out the type and the
    // index, so moving the device to index 2 below does not alter it.
    EXPECT_EQ(subdeviceConfigId(sub), "-0-0-0-0-0-0");

    sub.deviceIndex = 2;
    sub.mac = {12, 0, 255, 3, 4, 9};
    EXPECT_EQ(subdeviceConfigId(sub), "-12-0-255-3-4-9");
    EXPECT_EQ(getIdentityIDMac(sub), "4-2-[12, 0, 255, 3, 4, 9]");
}

}  // namespace
}  // namespace luxa::model
