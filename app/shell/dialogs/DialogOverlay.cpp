#include "shell/dialogs/DialogOverlay.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

#include "shell/controls/TextLabel.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::shell {

namespace {


int px(double v) { return static_cast<int>(std::lround(v)); }

// White text as the design asks, except on a fill so light over the white frame
// (the faint refusing grey) that white would not read: dark text there.
theme::Argb labelColour(QRgb fill) {
    const QColor c = QColor::fromRgba(fill);
    const double a = c.alphaF();
    const double r = c.redF() * a + (1 - a), g = c.greenF() * a + (1 - a), b = c.blueF() * a + (1 - a);
    const double luminance = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    return luminance > 0.6 ? theme::kBackground : theme::kWhite;
}

QPushButton* buildDialogButton(const DialogButtonModel& b, QWidget* parent) {
    auto* button = new QPushButton(QString::fromStdString(b.text), parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(theme::font(mediumTextSize()));
    const int height = std::max(QFontMetrics(button->font()).height() + 8, scaleHeightPx(60));
    button->setFixedHeight(height);
    button->setStyleSheet(theme::pillButtonStyle(b.colour, height / 2, scaleWidthPx(50), labelColour(b.colour)));
    QObject::connect(button, &QPushButton::clicked, button, [onTap = b.onTap] {
        if (onTap) onTap();
    });
    return button;
}

constexpr const char* kButtonPlace = "dialogButtonPlace";

// The dialog's own button at `place` in its model's row, or null.
QPushButton* buttonAt(QWidget* frame, int place) {
    if (place < 0) return nullptr;
    for (auto* button : frame->findChildren<QPushButton*>()) {
        if (button->property(kButtonPlace).toInt() == place + 1) return button;
    }
    return nullptr;
}

// What takes the keyboard when the dialog opens: the field that asks for text or
// the list to pick from, else the dialog itself, so Enter and Escape reach it
// whatever had the keyboard before.
QWidget* keyboardTaker(QWidget* frame) {
    if (auto* field = frame->findChild<QLineEdit*>()) return field;
    if (auto* list = frame->findChild<QAbstractItemView*>()) return list;
    return frame;
}

// The white rounded frame.
class DialogFrame final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(rect(), 10, 10);
    }
    // A press on the dialog's own body (its text, the spinner, the margins) stays
    // here; passed on, it would reach the overlay and close the dialog.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
};

}  // namespace

QWidget* buildDialogFrame(const DialogModel& model, QWidget* parent) {
    auto* frame = new DialogFrame(parent);
    frame->setObjectName("Dialog");
    frame->setFocusPolicy(Qt::StrongFocus);
    frame->setFixedSize(px(model.width), px(model.height));
    auto* outer = new QVBoxLayout(frame);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* scroll = new QScrollArea(frame);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Only when the dialog cannot grow to its content (a window too small): an
    // always-drawn bar reads as a broken edge of the frame.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setStyleSheet(theme::dialogScrollStyle());
    outer->addWidget(scroll);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(px(model.leftInset), 0, px(model.rightInset), scaleHeightPx(24));
    column->setSpacing(0);
    const Qt::Alignment align = model.alignment == DialogAlignment::start ? Qt::AlignLeft
                                : model.alignment == DialogAlignment::end ? Qt::AlignRight
                                                                          : Qt::AlignHCenter;
    column->addSpacing(px(model.topGap));
    // Room the content does not need is shared above and below it, so a short
    // dialog is not all empty at the bottom.
    column->addStretch(1);
    if (model.titleShown) {
        auto* title = textLabel(body, bodyTextSize(), theme::kBlack, QFont::Bold);
        title->setText(QString::fromStdString(model.title));
        title->setObjectName("DialogTitle");
        title->setAlignment(align | Qt::AlignVCenter);
        title->setWordWrap(true);
        // The whole width, so a long title wraps there and the layout gives it
        // the height of its lines (an aligned item keeps its one-line hint).
        column->addWidget(title);
        column->addSpacing(px(model.titleGap));
    }
    if (model.content) {
        if (QWidget* content = model.content()) {
            // Text takes the whole width so it wraps there, not at its own hint.
            if (qobject_cast<QLabel*>(content) != nullptr) {
                column->addWidget(content);
            } else {
                column->addWidget(content, 0, align);
            }
        }
    }
    column->addSpacing(px(model.buttonGap));
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    // Equal space around every button.
    row->addStretch(1);
    std::vector<QPushButton*> buttons;
    for (const auto& b : model.buttons) {
        buttons.push_back(buildDialogButton(b, body));
        // Counted from 1: a button without the property reads as 0.
        buttons.back()->setProperty(kButtonPlace, static_cast<int>(buttons.size()));
        row->addWidget(buttons.back(), 0, Qt::AlignVCenter);
        row->addStretch(1);
    }
    column->addLayout(row);
    column->addStretch(1);
    scroll->setWidget(body);
    // The design's height is the least; a longer text (another language) makes
    // the dialog taller instead of hiding behind a scroll bar.
    body->setFixedWidth(frame->width());
    const int needed = column->totalHeightForWidth(frame->width());
    if (needed > frame->height()) frame->setFixedHeight(needed);
    body->setMinimumWidth(0);
    body->setMaximumWidth(QWIDGETSIZE_MAX);
    return frame;
}

DialogOverlay::DialogOverlay(QWidget* window) : QWidget(window) {
    setObjectName("DialogOverlay");
    setGeometry(window->rect());
    window->installEventFilter(this);
    hide();
}

void DialogOverlay::showDialog(Key key, const DialogModel& model) {
    QWidget* frame = buildDialogFrame(model, this);
    dialogs_[key] = Shown{frame, model.closesOnOutsideTap, buttonAt(frame, enterButtonOf(model)),
                          buttonAt(frame, escapeButtonOf(model))};
    // Keys nothing inside the dialog took end at its frame.
    frame->installEventFilter(this);
    frame->show();
    placeDialogs();
    updateVisibility();
    // The keyboard goes to the dialog at once. Keys are not shortcuts here: a
    // window that is not the active one (an X server without a window manager
    // never makes it so) still gets the keys typed into it, but no shortcuts.
    keyboardTaker(frame)->setFocus(Qt::OtherFocusReason);
}

void DialogOverlay::removeDialog(Key key) {
    const auto it = dialogs_.find(key);
    if (it == dialogs_.end()) return;
    it->second.frame->hide();
    it->second.frame->deleteLater();
    dialogs_.erase(it);
    updateVisibility();
}

QWidget* DialogOverlay::dialog(Key key) const {
    const auto it = dialogs_.find(key);
    return it == dialogs_.end() ? nullptr : it->second.frame;
}

void DialogOverlay::updateVisibility() {
    if (dialogs_.empty()) {
        hide();
        return;
    }
    setGeometry(parentWidget()->rect());
    show();
    raise();
}

void DialogOverlay::placeDialogs() {
    // A dialog never grows past the window, less the outer margins.
    const int maxHeight = height() - 2 * 24;
    for (const auto& [key, shown] : dialogs_) {
        QWidget* frame = shown.frame;
        if (maxHeight > 0 && frame->height() > maxHeight) frame->setFixedHeight(maxHeight);
        frame->move((width() - frame->width()) / 2, (height() - frame->height()) / 2);
    }
}

bool DialogOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        placeDialogs();
    }
    if (event->type() == QEvent::KeyPress) {
        for (const auto& [key, shown] : dialogs_) {
            if (shown.frame == watched) return pressKey(shown, *static_cast<QKeyEvent*>(event));
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool DialogOverlay::pressKey(const Shown& shown, QKeyEvent& event) {
    if (event.modifiers() & ~Qt::KeypadModifier) return false;
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    if (!enter && event.key() != Qt::Key_Escape) return false;
    event.accept();
    if (enter) {
        // A button reached with Tab is the one Enter presses, as the user chose it.
        auto* focused = qobject_cast<QPushButton*>(shown.frame->window()->focusWidget());
        QPushButton* target =
            focused != nullptr && shown.frame->isAncestorOf(focused) ? focused : shown.enterButton.data();
        if (target != nullptr) target->click();
        return true;
    }
    if (shown.escapeButton) {
        shown.escapeButton->click();
    } else if (shown.closesOnOutsideTap && outsideTap_) {
        const auto action = outsideTap_;  // closing may replace it
        action();
    }
    return true;
}

void DialogOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), theme::color(theme::kBarrier));
}

void DialogOverlay::mousePressEvent(QMouseEvent* event) {
    // A press on a dialog never reaches here; one on the dim closes them unless a
    // dialog shown must be answered.
    event->accept();
    for (const auto& [key, shown] : dialogs_) {
        if (!shown.closesOnOutsideTap) return;
    }
    if (outsideTap_) {
        const auto action = outsideTap_;  // closing may replace it
        action();
    }
}

}  // namespace luxa::shell
