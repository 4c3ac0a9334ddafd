/*
 * Draws the device tiles, title and status line from what SelectProductPageState reports, and
 * hands taps back to it as tile indexes. A rebuild takes fresh tiles from the state, fits the row
 * of buttons to them by reuse, and then places everything; a resize only places again. Sizes are
 * design units passed through the scale helpers at the time of use. Button i stands for tile i
 * throughout, and the meaning of an index is settled by the state when the click arrives.
 */
#include "pages/product/SelectProductPage.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "model/ConfigStores.h"
#include "shell/controls/TextLabel.h"
#include "shell/ui/Assets.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::pages {

using namespace luxa::shell;

namespace {

constexpr int kColumns = 4;
constexpr double kImageWidth = 342;
constexpr double kImageHeight = 216;
constexpr double kImageRadius = 20;
constexpr double kNameGap = 10;
constexpr double kNameSize = 23;
constexpr double kGridWidth = 1820;
constexpr double kGridHeight = 800;
constexpr double kGridGap = 30;
constexpr double kTitleSize = 30;
constexpr double kInsetLeft = 50;
constexpr double kInsetTop = 130;

// Fills `target` with `image` scaled to cover it, cut to the target's centre.
void drawCover(QPainter& painter, const QRectF& target, const QPixmap& image) {
    // A missing picture has zero size, which would make the divisions below meaningless.
    if (image.isNull()) return;
    const QSizeF size = QSizeF(image.size()).scaled(target.size(), Qt::KeepAspectRatioByExpanding);
    // The crop is worked out in scaled units and turned back into image pixels. An 800x400 image
    // on a 342x216 target scales to 432x216; the surplus 90 is split into 45 a side, so the source
    // starts at x = 83.3 and is 633.3 wide, at full height.
    const QRectF source((size.width() - target.width()) / 2 * image.width() / size.width(),
                        (size.height() - target.height()) / 2 * image.height() / size.height(),
                        target.width() * image.width() / size.width(),
                        target.height() * image.height() / size.height());
    painter.drawPixmap(target, image, source);
}

// Runs before the page's base exists, as its result is the base's argument. The state holds a
// reference to the product manager, so a context without one falls back to the shared instance;
// the device list and preferences may stay null.
std::unique_ptr<SelectProductPageState> makeState(PageContext& context) {
    model::ProductManager& products =
        context.services.products != nullptr ? *context.services.products : model::ProductManager::instance();
    return std::make_unique<SelectProductPageState>(context.language, context.scheduler, context.services.deviceList,
                                                    products, context.services.preferences);
}

}  // namespace

ProductTileButton::ProductTileButton(ProductTile tile, QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    // Set before the size is asked for: sizeHint() measures this font for the name's height.
    setFont(theme::font(scaleHeight(kNameSize)));
    setTile(std::move(tile));
}

void ProductTileButton::setTile(ProductTile tile) {
    tile_ = std::move(tile);
    // Set again on each change, because a reused button can turn from the linkage tile into a
    // device tile. With a third device, button 2 stops being the linkage tile.
    setObjectName(QString::fromStdString(tile_.isLinkage ? "linkageTile" : "productTile"));
    setText(QString::fromStdString(tile_.label));
    update();
}

QSize ProductTileButton::sizeHint() const {
    return {scaleWidthPx(kImageWidth),
            scaleHeightPx(kImageHeight + kNameGap) + QFontMetrics(font()).height() + scaleHeightPx(4)};
}

void ProductTileButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The grid cell is wider than the picture, so the picture keeps its own width and shrinks only
    // when the button is narrower.
    const QRectF imageRect(0, 0, std::min<double>(width(), scaleWidth(kImageWidth)), scaleHeight(kImageHeight));
    QPainterPath rounded;
    // The radius follows the picture's real height to keep its shape: at 108 high instead of 216
    // it is 10 instead of 20.
    rounded.addRoundedRect(imageRect, kImageRadius * imageRect.height() / kImageHeight,
                           kImageRadius * imageRect.height() / kImageHeight);
    painter.save();
    painter.setClipPath(rounded);
    // Without its picture the tile still shows where to tap.
    painter.fillRect(imageRect, theme::color(underMouse() ? theme::kGrey : theme::kPanel));
    drawCover(painter, imageRect, assetImage(QString::fromStdString(tile_.image)));
    // Ends the rounded clip; the name lies below the picture and would be cut away with it in
    // force.
    painter.restore();
    painter.setPen(Qt::white);
    painter.setFont(font());
    const QRectF nameRect(0, imageRect.bottom() + scaleHeight(kNameGap), imageRect.width(),
                          height() - imageRect.bottom() - scaleHeight(kNameGap));
    painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignTop,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, static_cast<int>(nameRect.width())));
}

SelectProductPage::SelectProductPage(PageContext& context, QWidget* parent) : PageView(makeState(context), parent) {
    setObjectName(kSelectProductPageName);
    title_ = textLabel(this, scaleHeight(kTitleSize), theme::kWhite, QFont::DemiBold);
    title_->setObjectName("title");
    status_ = textLabel(this, scaleHeight(kNameSize));
    status_->setObjectName("statusLine");
    status_->setWordWrap(true);
    // Must come after both labels are made, since rebuildView() writes to them without a null
    // check.
    rebuildView();
}

void SelectProductPage::rebuildView() {
    SelectProductPageState& state = pageState();
    title_->setText(QString::fromStdString(state.language().translate("lightDevice")));
    status_->setText(QString::fromStdString(state.statusLine()));
    // Every device report rebuilds the page: the buttons stay and show the new
    // tiles. A button made anew would drop a click whose press came before the
    // report and whose release came after it.
    const auto tiles = state.tiles();
    while (tileButtons_.size() > tiles.size()) {
        // Deferred deletion keeps the button alive until control is back in the event loop, in
        // case the rebuild runs within that button's own click.
        tileButtons_.back()->deleteLater();
        tileButtons_.pop_back();
    }
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (i < tileButtons_.size()) {
            tileButtons_[i]->setTile(tiles[i]);
            continue;
        }
        auto* button = new ProductTileButton(tiles[i], this);
        const int index = static_cast<int>(i);
        // The index is captured, not the device: button i keeps this connection for life while its
        // tile changes, and selectProduct() reads the index against the latest report.
        connect(button, &QAbstractButton::clicked, this, [this, index] { pageState().selectProduct(index, false); });
        // A child added after its parent is shown stays hidden until it is shown itself.
        button->show();
        tileButtons_.push_back(button);
    }
    placeTiles();
}

void SelectProductPage::placeTiles() {
    const int left = scaleWidthPx(kInsetLeft);
    int y = scaleHeightPx(kInsetTop);
    title_->setGeometry(left, y, width() - 2 * left, title_->sizeHint().height());
    y += title_->sizeHint().height() + scaleHeightPx(10);
    const double gap = scaleWidth(kGridGap);
    // Four cells share the grid width with three gaps: at scale 1, (1820 - 90) / 4 = 432.5. Tile 5
    // then falls in column 1, row 1, with x = 50 + 462 = 512.
    const double cell = (scaleWidth(kGridWidth) - gap * (kColumns - 1)) / kColumns;
    int gridBottom = y;
    for (std::size_t i = 0; i < tileButtons_.size(); ++i) {
        const int column = static_cast<int>(i) % kColumns;
        const int row = static_cast<int>(i) / kColumns;
        const QSize size = tileButtons_[i]->sizeHint();
        const int x = left + static_cast<int>(column * (cell + gap));
        const int top = y + static_cast<int>(row * (size.height() + gap));
        tileButtons_[i]->setGeometry(x, top, static_cast<int>(cell), size.height());
        gridBottom = std::max(gridBottom, top + size.height());
    }
    // The status line sits under the grid's box, as the box keeps its size empty or full.
    const int statusTop = std::max(gridBottom, y + scaleHeightPx(kGridHeight) - scaleHeightPx(60));
    // On a window too short for the grid's box the line is pulled up to stay within the bottom
    // edge, even if it then overlaps tiles.
    status_->setGeometry(left, std::min(statusTop, height() - scaleHeightPx(60)), width() - 2 * left,
                         scaleHeightPx(50));
}

void SelectProductPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The plain colour remains as the background when the picture cannot be loaded.
    painter.fillRect(rect(), theme::color(theme::kBackground));
    drawCover(painter, QRectF(rect()), assetImage("assets/images/background_image2.jpg"));
}

void SelectProductPage::resizeEvent(QResizeEvent* event) {
    PageView::resizeEvent(event);
    placeTiles();
}

}  // namespace luxa::pages
