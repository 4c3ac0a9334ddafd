/*
 * Builds the widgets of the effect editors: a template pick dialog, sliders for speed, hue,
 * saturation and value, a row of colour chips, a name field and a round cover image. The caller
 * passes in the present values and gets user input back through callbacks, or for the name through
 * the field pointer. The colour template dialog only prepares its title and labels, then hands
 * over to the general one, which places the pick list in a dialog of the owner. Widgets are
 * created under the given parent, except the pick list's box, which is returned without one.
 */
#include "pages/editors/EffectEditorControls.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/store/JsonFileStore.h"
#include "pages/editors/ColorChipRules.h"
#include "pages/editors/TemplateNames.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/MySlider.h"
#include "shell/controls/TextLabel.h"
#include "shell/controls/TrackSlider.h"
#include "shell/dialogs/DialogModel.h"
#include "shell/dialogs/DialogOwner.h"
#include "shell/page/LanguageState.h"
#include "shell/ui/Assets.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::pages {

using namespace luxa::shell;

namespace {

// Slider sizes before scaling; the builders pass them through scaleWidth and scaleHeight.
constexpr double kSliderWidth = 320;
constexpr double kSliderHeight = 20;
constexpr int kChipSize = 20;   // unscaled
constexpr int kChipMargin = 5;  // unscaled

// A round chip filled with one colour, framed white when selected.
class ColorChip final : public QAbstractButton {
public:
    // The margins belong to the button: it is 30 wide and 20 high, so chips set side by side
    // without spacing still show 10 pixels between their circles. Fill and selection are fixed
    // here, so a change of either needs a new chip.
    ColorChip(QRgb fill, bool selected, QWidget* parent) : QAbstractButton(parent), fill_(fill), selected_(selected) {
        setFixedSize(kChipSize + 2 * kChipMargin, kChipSize);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(theme::color(selected_ ? theme::kWhite : theme::kChipRing), 2.0));
        p.setBrush(QColor::fromRgba(fill_));
        // The pen is 2 wide and straddles the outline. Insetting by 1 and drawing 18 across makes
        // the outer edge of the ring exactly 20, so nothing is cut off at the top or bottom.
        p.drawEllipse(QRectF(kChipMargin + 1, 1, kChipSize - 2, kChipSize - 2));
    }

private:
    QRgb fill_;
    bool selected_;
};

// The add and remove buttons of the chip row: the image, or the sign in a ring.
QPushButton* chipRowButton(const QString& image, const QString& sign, const char* name, std::function<void()> onTap,
                           QWidget* parent) {
    // Has the outer size of a colour chip, with a 20 by 20 image, so that the buttons line up with
    // the chips.
    return imageButton(image, {sign, theme::ringButtonStyle(kChipSize / 2, kChipMargin)},
                       QSize(kChipSize + 2 * kChipMargin, kChipSize), name, std::move(onTap), parent,
                       QSize(kChipSize, kChipSize));
}

// The list of a pick dialog: Enter picks the highlighted row, as a click on it does.
class PickList final : public QListWidget {
public:
    PickList(std::function<void(int)> onPick, QWidget* parent) : QListWidget(parent), onPick_(std::move(onPick)) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Qt reports the main key as Key_Return and the one on the number pad as Key_Enter.
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // With no current row or no callback, the key falls through to the normal list handling.
        if (enter && currentRow() >= 0 && onPick_) {
            event->accept();
            // Closing may destroy this list together with onPick_, so the call runs on a local
            // copy, and no member is touched after it.
            const auto pick = onPick_;  // picking closes the dialog
            pick(currentRow());
            return;
        }
        QListWidget::keyPressEvent(event);
    }

private:
    std::function<void(int)> onPick_;
};

}  // namespace

// The box has no parent, so whoever receives it must place it in a widget or delete it. Both ways
// of picking, a click and Enter, report the row number in `labels`.
QWidget* templatePickList(const std::vector<std::string>& labels, int currentIndex, std::function<void(int)> onPick) {
    auto* box = new QWidget;
    box->setFixedHeight(scaleHeightPx(400));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    // Passes a copy, since the click handler below also needs the callback and moves it away.
    auto* list = new PickList(onPick, box);
    list->setObjectName("templatePickList");
    list->setFont(theme::font(mediumTextSize()));
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setStyleSheet(theme::pickListStyle());
    for (const auto& label : labels) list->addItem(QString::fromStdString(label));
    // An index outside the list, such as -1, preselects nothing. Setting the row does not emit
    // itemClicked, so preselecting never counts as a pick.
    if (currentIndex >= 0 && currentIndex < list->count()) list->setCurrentRow(currentIndex);
    QObject::connect(list, &QListWidget::itemClicked, list, [list, onPick = std::move(onPick)](QListWidgetItem* item) {
        const int row = list->row(item);
        if (onPick) onPick(row);
    });
    layout->addWidget(list);
    return box;
}

void showTemplatePickDialog(DialogOwner& owner, const LanguageState& language, int currentIndex,
                            const std::string& title, const std::vector<std::string>& labels,
                            std::function<void(int)> onPick) {
    DialogModel model = dialogModel(title, {dialogButton(language.translate("cancel"), theme::kCancelButton, owner.closer())});
    model.height = scaleHeight(700);
    // Enter picks the list's highlighted row; it never means the cancel button.
    model.enterButton = DialogModel::kNoButton;
    // The pick is reported before the dialog closes. The list uses this one function for clicks
    // and Enter, so both end the same way; the cancel button closes without a pick.
    std::function<void(int)> pickAndClose = [pick = owner.guard(std::move(onPick)), close = owner.closer()](int row) {
        pick(row);
        close();
    };
    // Everything is captured by value because the content may be built after this function has
    // returned, when the caller's labels could be gone.
    model.content = [labels, currentIndex, pickAndClose] { return templatePickList(labels, currentIndex, pickAndClose); };
    owner.open(std::move(model));
}

void showColorTemplatePickDialog(DialogOwner& owner, const LanguageState& language, int currentIndex,
                                 std::function<void(int)> onPick) {
    // Labels are translated once, as the dialog is opened.
    const auto labels = templateLabels(TemplateNames::colorTemplateNames(),
                                       [&](const std::string& name) { return language.translate(name); });
    showTemplatePickDialog(owner, language, currentIndex, language.translate("colorChange"), labels,
                           std::move(onPick));
}

// Takes a speed from 0 to 100 and reports only through onChangeEnd, so no callback is set for the
// moves in between.
MySlider* buildSpeedSlider(const Clock& clock, double speed, std::function<void(double)> onSpeed, QWidget* parent) {
    MySliderOptions options;
    options.width = scaleWidth(kSliderWidth);
    options.height = scaleHeight(kSliderHeight);
    options.min = 0;
    options.max = 100;
    options.value = speed;
    options.onChangeEnd = std::move(onSpeed);
    options.iconPath = "assets/images/speed.png";
    auto* slider = new MySlider(options, clock, parent);
    slider->setObjectName("speedSlider");
    return slider;
}

// Stacks two sliders with a range of 0 to 1, saturation above value. Each has its own callback,
// and both live in the returned column.
QWidget* buildSatValueSliders(const Clock& clock, double saturation, double value,
                              std::function<void(double)> onSaturation, std::function<void(double)> onValue,
                              QWidget* parent) {
    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(scaleHeightPx(40));
    // Captures by reference, which is fine only because it is called before this function returns;
    // what the sliders keep is copied into their options.
    const auto slider = [&](double current, std::function<void(double)> report, const char* icon, const char* name) {
        MySliderOptions options;
        options.width = scaleWidth(kSliderWidth);
        options.height = scaleHeight(kSliderHeight);
        options.min = 0;
        options.max = 1;
        options.value = current;
        // The same callback serves moves and the end of a drag, so it has to cope with being given
        // the same value again.
        options.onChanged = report;
        // A move within 5 ms of the previous one is dropped while dragging; the
        // end of the drag hands over where the thumb stopped.
        options.onChangeEnd = report;
        options.iconPath = icon;
        auto* s = new MySlider(options, clock, column);
        s->setObjectName(name);
        layout->addWidget(s);
    };
    slider(saturation, std::move(onSaturation), "assets/images/sat.png", "saturationSlider");
    slider(value, std::move(onValue), "assets/images/brightness.png", "valueSlider");
    return column;
}

// `width` and `height` are unscaled and are scaled here, so a caller must not scale them first.
// Moves and the end of a drag have separate callbacks.
HueSlider* initHueSlider(double width, double height, double hue, std::function<void(double)> onMove,
                         std::function<void(double)> onEnd, QWidget* parent) {
    auto* slider = new HueSlider(scaleWidth(width), scaleHeight(height), hue, std::move(onMove), std::move(onEnd),
                                 parent);
    slider->setObjectName("hueSlider");
    return slider;
}

// The row is a snapshot: adding, removing, recolouring or selecting a colour shows only once a new
// row is built. The callbacks just report the tap and do not change the row.
QWidget* buildColorChipRow(const QString& title, const std::vector<model::RgbColor>& colors, int selected,
                           std::function<void(int)> onTap, std::function<void()> onAdd,
                           std::function<void()> onRemove, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* label = textLabel(row, mediumTextSize());
    label->setText(title);
    layout->addWidget(label);
    layout->addSpacing(scaleWidthPx(40));
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const auto& c = colors[i];
        // Keeps the low eight bits of each channel, so a stored 300 is drawn as 44 and not as 255.
        const QRgb fill = qRgb(c.r & 0xFF, c.g & 0xFF, c.b & 0xFF);
        // A `selected` that matches no index, such as -1, leaves all chips unframed.
        auto* chip = new ColorChip(fill, static_cast<int>(i) == selected, row);
        chip->setObjectName(QStringLiteral("colorChip%1").arg(i));
        // Each chip holds its own copy of the index and the callback, as the loop variable is gone
        // by the time it is clicked.
        QObject::connect(chip, &QAbstractButton::clicked, chip, [onTap, i] {
            if (onTap) onTap(static_cast<int>(i));
        });
        layout->addWidget(chip);
    }
    // One colour shows only the add button, two to seven show both, and eight show only the remove
    // button.
    if (chipRowOffersAdd(colors.size())) layout->addWidget(chipRowButton("assets/images/add.png", "+", "addColor", onAdd, row));
    if (chipRowOffersRemove(colors.size())) {
        layout->addWidget(chipRowButton("assets/images/remove_btn.png", "-", "removeColor", onRemove, row));
    }
    // Takes up the spare width, so the title, chips and buttons stay together at the start of the
    // row.
    layout->addStretch(1);
    return row;
}

// `field` is an output: it is set to the new line edit so that the caller can fill and read it.
// The column owns the edit, so the pointer is dead once the column is deleted.
QWidget* buildNameInput(const QString& title, QLineEdit*& field, QWidget* parent) {
    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(scaleHeightPx(25));
    auto* label = textLabel(column, bodyTextSize());
    label->setText(title);
    layout->addWidget(label);
    field = new QLineEdit(column);
    field->setObjectName("nameField");
    field->setPlaceholderText("Enter text");
    // Longer names are cut where the stores read them; typing stops there too.
    field->setMaxLength(static_cast<int>(model::kMaxNameLength));
    field->setFixedSize(scaleWidthPx(550), scaleHeightPx(50));
    field->setFont(theme::font(mediumTextSize()));
    field->setStyleSheet(theme::whiteFieldStyle());
    layout->addWidget(field);
    return column;
}

QWidget* buildCoverImage(const QString& path, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName("coverImage");
    const int w = scaleWidthPx(150);
    const int h = scaleHeightPx(150);
    label->setFixedSize(w, h);
    QPixmap canvas(w, h);
    // A new pixmap has undefined content; clearing it keeps the corners outside the circle
    // see-through.
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addEllipse(QRectF(0, 0, w, h));
    p.setClipPath(clip);
    const QPixmap image = assetImage(path);
    if (!image.isNull()) {
        // Scales until the box is covered, keeping the proportions, and the overhang is cut
        // evenly. For a 150 by 150 box, a 300 by 150 image stays 300 wide and is drawn at x = -75,
        // losing 75 on each side.
        const QPixmap scaled = image.scaled(w, h, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        p.drawPixmap((w - scaled.width()) / 2, (h - scaled.height()) / 2, scaled);
    } else {
        p.fillRect(QRectF(0, 0, w, h), theme::color(theme::kGrey));
    }
    // Painting must be finished before the pixmap is handed to the label.
    p.end();
    label->setPixmap(canvas);
    return label;
}

}  // namespace luxa::pages
