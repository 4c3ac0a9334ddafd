/*
 * Paints a background image under a black veil whose opacity depends only on the time since
 * construction. A 30 ms timer requests the repaints and stops itself once the fade is over.
 * freezeAt() stops it early and pins the time that paintEvent() uses.
 */
#include "shell/frame/SplashView.h"

#include <QPainter>

#include <algorithm>

#include "shell/ui/Assets.h"
#include "shell/ui/Theme.h"

namespace luxa::shell {

SplashView::SplashView(QWidget* parent) : QWidget(parent) {
    setObjectName("MainPage");
    clock_.start();
    tick_.setInterval(30);
    QObject::connect(&tick_, &QTimer::timeout, this, [this] {
        update();
        // The repaint is requested before this check, so the last tick still draws the full veil.
        if (clock_.elapsed() > kDarkenUntilMs) tick_.stop();
    });
    tick_.start();
}

double SplashView::veilAt(int elapsedMs) {
    if (elapsedMs <= kDarkenFromMs) return 0.0;
    // At 1250 ms t is 250 / 500 = 0.5 and the veil 0.45.
    const double t = static_cast<double>(elapsedMs - kDarkenFromMs) / (kDarkenUntilMs - kDarkenFromMs);
    return kDarkest * std::clamp(t, 0.0, 1.0);
}

void SplashView::freezeAt(int elapsedMs) {
    frozenAt_ = elapsedMs;
    tick_.stop();
    update();
}

void SplashView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(rect(), Qt::black);
    const QPixmap image = assetImage("assets/images/background_image_LUXA.jpg");
    if (!image.isNull()) {
        // Cover: scaled to fill, centred, the overflow cut off.
        const QSize covered = image.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        p.drawPixmap(QRect(QPoint((width() - covered.width()) / 2, (height() - covered.height()) / 2), covered), image);
    }
    // Negative means not frozen, so freezeAt(0) still pins the start.
    const int elapsed = frozenAt_ >= 0 ? frozenAt_ : static_cast<int>(clock_.elapsed());
    const double veil = veilAt(elapsed);
    if (veil > 0) p.fillRect(rect(), theme::color(theme::kBlack, static_cast<int>(veil * 255)));
}

}  // namespace luxa::shell
