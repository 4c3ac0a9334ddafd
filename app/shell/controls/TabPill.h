#pragma once
// The highlight of a tab in the home page's mode tabs and the settings tabs: the
// current tab gets an accent strip at its left edge and a pill after the strip
// that ends in a half round; a tab only under the pointer gets the pill in its
// own colour in the same place, so moving from tab to tab never shifts it.

#include <QRectF>

#include "shell/ui/ThemeColours.h"

class QPainter;

namespace luxa::shell {

struct TabPillColours {
    theme::Argb current;
    theme::Argb hovered;
};

// Paints the highlight of a tab whose row is `row` (nothing when neither).
void paintTabPill(QPainter& painter, const QRectF& row, bool current, bool hovered, const TabPillColours& colours);

}  // namespace luxa::shell
