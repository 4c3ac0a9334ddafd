#pragma once
// The background image shown while the program starts: after 1000 ms it darkens
// under black, to 90 % at 1500 ms, when the main frame takes over.

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace luxa::shell {

class SplashView final : public QWidget {
public:
    static constexpr int kDarkenFromMs = 1000;
    static constexpr int kDarkenUntilMs = 1500;
    static constexpr double kDarkest = 0.9;

    explicit SplashView(QWidget* parent = nullptr);
    // The black veil's opacity `elapsedMs` after the start.
    static double veilAt(int elapsedMs);
    // Draws as it looks `elapsedMs` after the start (screens).
    void freezeAt(int elapsedMs);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QElapsedTimer clock_;
    QTimer tick_;
    int frozenAt_ = -1;
};

}  // namespace luxa::shell
