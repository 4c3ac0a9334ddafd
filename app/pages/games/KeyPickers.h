#pragma once
// The on-screen keyboard and the drawn mouse from which a binding's trigger is
// picked. Both work on one list of codes their owner keeps, change it in place
// and report it; the owner rebuilds them after each report.

#include <QWidget>

#include <functional>
#include <vector>

namespace luxa::pages {

struct KeyPickerOptions {
    std::vector<int>* codes = nullptr;  // the owner's list; must outlive the picker
    std::function<void(std::vector<int>&)> onChanged;
    QString fullMessage;  // the toast of a refused pick
    double width = 0;     // logical pixels, already scaled
    double height = 0;
};

class KeyboardPicker final : public QWidget {
public:
    KeyboardPicker(KeyPickerOptions options, QWidget* parent = nullptr);
    // Rebuilds every cell from the list.
    void rebuild();

private:
    KeyPickerOptions options_;
};

class MousePicker final : public QWidget {
public:
    MousePicker(KeyPickerOptions options, QWidget* parent = nullptr);
    void rebuild();

private:
    KeyPickerOptions options_;
};

}  // namespace luxa::pages
