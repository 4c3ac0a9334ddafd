#pragma once
// The computer picture of the sync, game and white pages: a stack of pictures
// (illustrationLayers) of which the fading ones follow the blink's opacity,
// moving to each new opacity linearly over the blink's fade time.

#include <QHash>
#include <QPixmap>
#include <QWidget>

#include <vector>

#include "pages/modes/ScreenModePieces.h"

class QVariantAnimation;

namespace luxa::pages {

class ModeIllustrationView : public QWidget {
public:
    // A 1600 x 1080 box (design pixels) at the top left of `parent`.
    explicit ModeIllustrationView(QWidget* parent = nullptr);

    // Places the picture so that what it draws (the computer, the lights and
    // their glow, not the plain background around them) lies inside `free`, the
    // room the page's controls leave: centred there, at the design's size or
    // smaller when the room is too small.
    void placeDrawingIn(const QRect& free);

    void showPictures(std::vector<IllustrationLayer> layers, double opacity, int fadeMs);
    // Ends a running fade at its target (for still screens).
    void settle();
    double shownOpacity() const { return shown_; }
    const std::vector<IllustrationLayer>& layers() const { return layers_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect boxOf(const IllustrationLayer& layer) const;
    // Where the layers draw more than the plain background, at the design's size.
    QRect drawingAtDesignSize();
    const QPixmap& scaledPicture(const IllustrationLayer& layer);

    std::vector<IllustrationLayer> layers_;
    double target_ = 1.0;
    double shown_ = 1.0;
    QVariantAnimation* fade_;
    // Scaled once per picture and box: the fade repaints many times a second.
    QHash<QString, QPixmap> scaled_;
    std::vector<IllustrationLayer> measuredLayers_;
    QRect measuredDrawing_;
};

}  // namespace luxa::pages
