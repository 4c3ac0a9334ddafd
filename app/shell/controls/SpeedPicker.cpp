/*
 * Builds one button for each icon and identifies it everywhere by its position in that list: in
 * clicks, hover reports, labels and fills. Both arrangements use the same buttons; the column
 * hands them to an animated list, the row puts them straight into a box layout. A click or a
 * pointer change is only reported to the owner and leaves the stored selection alone. The fills
 * follow when the owner calls showSelection, which stores the state and recolours the buttons.
 */
#include "shell/controls/SpeedPicker.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPainter>

#include "shell/controls/AnimatedItemList.h"
#include "shell/ui/Assets.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::shell {

namespace {

constexpr double kCircle = 65;    // design pixels, by height
constexpr double kLabelGap = 8;   // between the circle and the name

// Both sides of the circle use the height scale, so it stays round when width and height scale
// differently.
double circleSide() { return scaleHeight(kCircle); }

}  // namespace

SpeedOptionButton::SpeedOptionButton(int index, const QString& icon, double labelSize, QSize size, QWidget* parent)
    : QAbstractButton(parent), index_(index), icon_(assetImage(icon)), labelSize_(labelSize), fill_(theme::kGrey) {
    setObjectName(QStringLiteral("speedOption%1").arg(index));
    // The fixed size also sets the minimum size, which sizeHint returns, so a layout gives the
    // button exactly this size.
    setFixedSize(size);
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint the button when the pointer enters or leaves; paintEvent reads underMouse
    // and would otherwise show a stale colour.
    setAttribute(Qt::WA_Hover);
}

void SpeedOptionButton::setFill(theme::Argb argb) {
    fill_ = argb;
    update();
}

void SpeedOptionButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double d = circleSide();
    const QRectF circle((width() - d) / 2, 0, d, d);
    p.setPen(Qt::NoPen);
    // The button shows the pointer by itself, without waiting for the owner to call showSelection;
    // one filled with the accent keeps its colour.
    const bool hovered = underMouse() && fill_ != theme::kAccent;
    p.setBrush(theme::color(hovered ? theme::kAccentHover : fill_));
    p.drawEllipse(circle);
    if (!icon_.isNull()) {
        // The icon carries its own margin inside the circle.
        p.drawPixmap(circle.toRect(), icon_);
    } else {
        // Chevrons, one a step of strength.
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const double step = d / 7;
        for (int i = 0; i <= index_; ++i) {
            // Centres the group of index_ + 1 chevrons on the circle, 1.3 steps apart; the last
            // term takes off half a chevron's width. Index 1 puts them at -0.65 and +0.65 steps,
            // which is why the division by 2.0 must not be a whole-number one.
            const double x = circle.center().x() + (i - index_ / 2.0) * step * 1.3 - step / 2;
            p.drawPolyline(QPolygonF{QPointF(x, circle.center().y() - step), QPointF(x + step, circle.center().y()),
                                     QPointF(x, circle.center().y() + step)});
        }
    }
    p.setPen(Qt::white);
    p.setFont(theme::font(labelSize_));
    const double top = d + scaleHeight(kLabelGap);
    p.drawText(QRectF(0, top, width(), height() - top), Qt::AlignHCenter | Qt::AlignTop, text());
}

SpeedPicker::SpeedPicker(Arrangement arrangement, const std::vector<QString>& icons,
                         std::function<void(int)> onSelected, QWidget* parent)
    : QWidget(parent), arrangement_(arrangement) {
    const bool column = arrangement == Arrangement::panelColumn;
    const double labelSize = column ? smallTextSize() : mediumTextSize();
    QSize itemSize;
    if (column) {
        // A pill 120 x 550 with the speeds from 75 down, 48 between a name and
        // the next circle.
        setFixedSize(scaleWidthPx(120), scaleHeightPx(550));
        // The name's height comes from the font itself, so the item is tall enough for one line of
        // text at the current scale.
        const int labelHeight = QFontMetrics(theme::font(labelSize)).height();
        itemSize = QSize(width(), scaleHeightPx(kCircle) + scaleHeightPx(kLabelGap) + labelHeight);
    } else {
        itemSize = QSize(scaleWidthPx(110), scaleHeightPx(110));
    }
    std::vector<ListItem> items;
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const int index = static_cast<int>(i);
        auto* button = new SpeedOptionButton(index, icons[i], labelSize, itemSize, this);
        // The buttons receive their own enter and leave events; the filter lets the picker see
        // them and report the position.
        button->installEventFilter(this);
        // Each connection keeps its own copy of the callback and the position, so neither depends
        // on the constructor's arguments living on.
        connect(button, &QAbstractButton::clicked, this, [onSelected, index] {
            if (onSelected) onSelected(index);
        });
        buttons_.push_back(button);
        items.push_back({std::to_string(i), button});
    }
    if (column) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, scaleHeightPx(75), 0, scaleHeightPx(40));
        AnimatedItemListOptions options;
        options.spacing = scaleHeightPx(40) + scaleHeightPx(8);
        options.animation = ListViewAnimation::rightToCenter;
        column_ = new AnimatedItemList(std::move(items), options, this);
        column_->setObjectName("SpeedPicker-column");
        column_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        column_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        layout->addWidget(column_);
    } else {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // 125 less 45 leaves a gap of 80 design pixels between neighbouring buttons.
        layout->setSpacing(scaleWidthPx(125) - scaleWidthPx(45));
        for (auto* button : buttons_) layout->addWidget(button);
    }
    // The row has no fixed size and takes its size from the layout here; the column's was fixed
    // above.
    adjustSize();
    refill();
}

void SpeedPicker::setLabels(const std::vector<QString>& labels) {
    // Stops at the shorter of the two lists: surplus labels are ignored, and buttons without a
    // label keep their text.
    for (std::size_t i = 0; i < buttons_.size() && i < labels.size(); ++i) buttons_[i]->setText(labels[i]);
}

void SpeedPicker::showSelection(std::optional<int> selected, int hovered) {
    selected_ = selected;
    hovered_ = hovered;
    refill();
}

QAbstractButton* SpeedPicker::option(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < buttons_.size() ? buttons_[static_cast<std::size_t>(index)]
                                                                            : nullptr;
}

void SpeedPicker::refill() {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const int index = static_cast<int>(i);
        // The selection is tested first, so a speed both chosen and hovered gets the full accent.
        // An empty selection equals no index, and neither does a hovered value of -1.
        buttons_[i]->setFill(selected_ == index ? theme::kAccent
                             : hovered_ == index ? theme::kAccentHover
                                                 : theme::kGrey);
    }
}

bool SpeedPicker::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() == QEvent::Enter || event->type() == QEvent::Leave) && onHover) {
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            if (buttons_[i] == watched) onHover(static_cast<int>(i), event->type() == QEvent::Enter);
        }
    }
    // The event is only observed: the base class lets it through, so the button still handles it.
    return QWidget::eventFilter(watched, event);
}

void SpeedPicker::paintEvent(QPaintEvent*) {
    if (arrangement_ != Arrangement::panelColumn) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(theme::color(theme::kPanel));
    // A radius of half the width turns the short ends into half rounds.
    p.drawRoundedRect(QRectF(rect()), width() / 2.0, width() / 2.0);
}

}  // namespace luxa::shell
