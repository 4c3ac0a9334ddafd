/*
 * Cuts flat colour lists into the five sides of a light bar and wires the engine's services to
 * fakes for tests. Both cutters walk the list in the order right-bottom, right, top, left,
 * left-bottom, but one takes whole lengths while the other also caps each side by the product's
 * zone counts. The fixture points the services at its own members, then builds the registry from
 * them on first use.
 */
#include "EngineFakes.h"

#include <filesystem>

#include "engine/sampling/CaptureLayouts.h"

namespace luxa::engine::test {

model::SideColorSet cutIntoSides(const std::string& identity, const std::vector<model::RgbColor>& flat,
                                 const ZoneCounts& lengths) {
    model::SideColorSet sides(identity);
    // Shared by all the take calls below, so their order decides which colours each side gets.
    std::size_t at = 0;
    auto take = [&](int n) {
        std::vector<model::RgbColor> part;
        for (int i = 0; i < n && at < flat.size(); ++i) part.push_back(flat[at++]);
        return part;
    };
    sides.rightBottom = take(lengths.rightBottom);
    sides.right = take(lengths.right);
    sides.top = take(lengths.top);
    sides.left = take(lengths.left);
    sides.leftBottom = take(lengths.leftBottom);
    return sides;
}

using model::RgbColor;

model::SideColorSet FakeDeviceOutput::buildSideColorSet(const std::string& identity, const std::vector<RgbColor>& flat,
                                                        int top, int leftBottom, int rightBottom, int left, int right) {
    built.push_back({identity, flat});
    // Counts stay zero when linkage is selected without a group or the identity is unknown; every
    // side then comes back empty, though the call is still recorded.
    int counts[5] = {0, 0, 0, 0, 0};  // rightBottom, right, top, left, leftBottom
    if (products_.selection().isLinkage) {
        if (products_.linkedGroup) {
            const model::LinkedGroup& g = *products_.linkedGroup;
            counts[0] = g.rightBottom, counts[1] = g.right, counts[2] = g.top, counts[3] = g.left, counts[4] = g.leftBottom;
        }
    } else if (auto p = products_.findByIdentity(identity)) {
        counts[0] = p->rightBottom, counts[1] = p->right, counts[2] = p->top, counts[3] = p->left, counts[4] = p->leftBottom;
    }
    // Reorders the parameters to match the flat list and counts.
    const int lengths[5] = {rightBottom, right, top, left, leftBottom};
    std::vector<RgbColor> segments[5];
    std::size_t start = 0;
    for (int s = 0; s < 5; ++s) {
        for (int i = 0; i < lengths[s] && i < counts[s] && start + static_cast<std::size_t>(i) < flat.size(); ++i) {
            segments[s].push_back(flat[start + static_cast<std::size_t>(i)]);
        }
        // Advances by the full length, even if the count took fewer. With lengths 4 and 6 and
        // counts 2 and 6, right-bottom takes indices 0 to 1 and right takes 4 to 9.
        start += static_cast<std::size_t>(lengths[s]);
    }
    model::SideColorSet sides(identity);
    sides.rightBottom = segments[0];
    sides.right = segments[1];
    sides.top = segments[2];
    sides.left = segments[3];
    sides.leftBottom = segments[4];
    return sides;
}

EngineFixture::EngineFixture()
    : stores(model::ConfigFolders{dir / "user", dir / "assets"}) {
    std::filesystem::create_directories(dir / "user");
    std::filesystem::create_directories(dir / "assets");
    services.products = &products;
    services.preferences = &stores.preferences();
    services.stores = &stores;
    services.workers = &workers;
    services.device = &device;
    services.effects = &effects;
    services.captureAreas = [] { return buildAllCaptureAreas(1920, 1080, 0.1); };
}

std::shared_ptr<model::ProductModel> EngineFixture::addProduct(const std::string& port, const std::string& modeKey) {
    auto product = model::createProductModel(1);
    product->type = 1;
    product->name = "Bar";
    // Type and name are fixed, so products need different ports to have different identities.
    product->port = port;
    product->modeAttribute.modeKey = modeKey;
    products.products->push_back(product);
    return product;
}

model::LinkedGroup& EngineFixture::link() { return products.enterLinkedGroup(products.products); }

ModeControllerRegistry& EngineFixture::registry() {
    // Built once; later calls return the same registry.
    if (!registry_) registry_ = std::make_unique<ModeControllerRegistry>(services);
    return *registry_;
}

}  // namespace luxa::engine::test
