#pragma once
// The layer over the main window that shows dialogs: a dimmed background and the
// dialog centred on it. A tap on the dimmed part closes the dialogs when the shown
// one allows it; a tap on a dialog stays with the dialog. An opened dialog takes
// the keyboard: Enter presses its accepting button, Escape cancels it. It is the
// DialogService's host; dialogs are ordinary child widgets, so offscreen tests
// and screenshots see them.

#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <map>

#include "shell/dialogs/DialogService.h"

class QKeyEvent;

namespace luxa::shell {

class DialogOverlay : public QWidget, public DialogHost {
public:
    explicit DialogOverlay(QWidget* window);

    void showDialog(Key key, const DialogModel& model) override;
    void removeDialog(Key key) override;
    void setOutsideTapAction(std::function<void()> action) override { outsideTap_ = std::move(action); }
    // The dialog widget of `key`, or null.
    QWidget* dialog(Key key) const;
    std::size_t dialogCount() const { return dialogs_.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeDialogs();
    void updateVisibility();

    struct Shown {
        QWidget* frame;
        bool closesOnOutsideTap;
        // The buttons Enter and Escape press; null: none.
        QPointer<QPushButton> enterButton;
        QPointer<QPushButton> escapeButton;
    };
    // Enter and Escape that reached a dialog's frame; whether it was one of them.
    bool pressKey(const Shown& shown, QKeyEvent& event);
    std::map<Key, Shown> dialogs_;
    std::function<void()> outsideTap_;
};

// The widget of one dialog model (white frame, title, content, buttons).
QWidget* buildDialogFrame(const DialogModel& model, QWidget* parent);

}  // namespace luxa::shell
