#pragma once
// A short notice that slides up into the middle of the window, stays 3 s, slides
// back and goes. It lives in the window's overlay: shown from any widget, it
// finds the top-level window it belongs to.

#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace luxa::shell {

class Toast : public QWidget {
public:
    static constexpr int kSlideMs = 500;
    static constexpr int kShowMs = 3000;

    Toast(const QString& message, QWidget* overlay);
    ~Toast() override;

    // Jumps to the shown state (screenshots): no slide, no pulse running.
    void settle();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void place(double slide);

    QString message_;
    QVariantAnimation* slide_;
    QVariantAnimation* pulse_;
    double iconSize_ = 14;
    int stayTimer_ = 0;
    void timerEvent(QTimerEvent* event) override;
};

// Shows `message` over the window of `context`; nothing without a window.
Toast* showToast(QWidget* context, const QString& message);

}  // namespace luxa::shell
