#pragma once
// The shared buttons: the selectable pill, the rounded text buttons and the
// battery ring of the sub-device rows.

#include <QAbstractButton>
#include <QPushButton>

#include <functional>

namespace luxa::shell {

// A pill filled with the accent when selected and grey otherwise, with a light
// border; a tap selects it and reports its value. The label view is centred.
class SelectableButton : public QAbstractButton {
public:
    SelectableButton(QWidget* label, bool selected, std::function<void(int)> onTap, int value, QWidget* parent = nullptr);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* label_;
    bool selected_;
    int value_;
};

// A raised pill with white "qvFonts" text, named by `keyText`.
QPushButton* roundedTextButton(double fontSize, const QString& text, const QString& keyText, QRgb colour,
                               std::function<void()> onTap, QWidget* parent = nullptr);
// The accent form of roundedTextButton.
QPushButton* primaryTextButton(double fontSize, const QString& text, std::function<void()> onTap,
                               QWidget* parent = nullptr);

// The editors' save button: a white pill with the accent text, named `name`.
QPushButton* editorSaveButton(const QString& text, const char* name, std::function<void()> onTap,
                              QWidget* parent = nullptr);

// What an image button shows while its image is missing: a text in a style of
// the theme (theme::discButtonStyle, ringButtonStyle, signButtonStyle), in the
// interface font at `boldSize` pixels when above 0 (else the style's font).
struct TextFallback {
    QString text;
    QString style;
    double boldSize = 0;
};

// The one "image, else text" button: shows `image` filling `iconSize` (the
// button's `size` when empty), named `name`; while the image is missing
// `fallback` stands for it. A tap calls `onTap`.
QPushButton* imageButton(const QString& image, const TextFallback& fallback, QSize size, const char* name,
                         std::function<void()> onTap, QWidget* parent = nullptr, QSize iconSize = {});
// The common form: `fallback` in bold on a grey disc.
QPushButton* imageButton(const QString& image, const QString& fallback, QSize size, const char* name,
                         std::function<void()> onTap, QWidget* parent = nullptr);

// A ring showing a battery level (0..1) with the battery image and a text.
class BatteryIndicator : public QWidget {
public:
    BatteryIndicator(double level, QString text, QWidget* parent = nullptr);
    // A new reading, drawn in place.
    void setLevel(double level, QString text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double level_;
    QString text_;
};

}  // namespace luxa::shell
