#pragma once
// The product selection page: the first top page. One tile per connected device,
// the linkage tile with two or more, the status line while none is connected.
// The rules are in SelectProductPageState; this widget only draws them.

#include <QAbstractButton>

#include <vector>

#include "pages/product/SelectProductPageState.h"
#include "shell/frame/PageFactory.h"
#include "shell/page/PageView.h"

class QLabel;

namespace luxa::pages {

// A device's picture over its name; a tap selects it.
class ProductTileButton final : public QAbstractButton {
public:
    ProductTileButton(ProductTile tile, QWidget* parent);
    const ProductTile& tile() const { return tile_; }
    // Shows another tile in the same button (a device report renamed or re-pictured it).
    void setTile(ProductTile tile);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ProductTile tile_;
};

class SelectProductPage final : public shell::PageView {
public:
    // Null services are shown as no device (screens, tests of the layout).
    SelectProductPage(shell::PageContext& context, QWidget* parent);

    SelectProductPageState& pageState() { return static_cast<SelectProductPageState&>(state()); }
    // What a tap or the start step asks for: (page name, device id).
    void setGoCallback(SelectProductPageState::GoCallback go) { pageState().setGoCallback(std::move(go)); }
    const std::vector<ProductTileButton*>& tileButtons() const { return tileButtons_; }

protected:
    void rebuildView() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeTiles();

    QLabel* title_ = nullptr;
    QLabel* status_ = nullptr;
    std::vector<ProductTileButton*> tileButtons_;
};

}  // namespace luxa::pages
