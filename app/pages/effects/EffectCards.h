#pragma once
// The cards of the music and scene lists: an entry's picture with its name, and
// the add card. Where a picture is missing the card paints the entry's colours.

#include <QAbstractButton>
#include <QPixmap>

#include <vector>

#include "model/RgbColor.h"
#include "pages/effects/EffectListPageState.h"

namespace luxa::pages {

// One entry; its frame follows the list's selection and the pointer.
class EffectCard final : public QAbstractButton {
public:
    EffectCard(EffectListPageState& state, int index, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    EffectListPageState& state_;
    int index_;
    QString name_;
    std::vector<model::RgbColor> colors_;
    QPixmap picture_;
};

// The editor's cover where the entry's picture is missing: its colours in a
// 150 x 150 circle, following the edits.
class EffectColourCover final : public QWidget {
public:
    explicit EffectColourCover(QWidget* parent = nullptr);
    void setColors(std::vector<model::RgbColor> colors);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<model::RgbColor> colors_;
};

// The add card: its picture, or a framed plus sign.
class EffectAddCard final : public QAbstractButton {
public:
    explicit EffectAddCard(const EffectTwin& twin, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const EffectTwin& twin_;
    QPixmap picture_;
};

}  // namespace luxa::pages
