#include "shell/ui/Theme.h"

#include <QDir>
#include <QFontDatabase>

#include <algorithm>
#include <cmath>

namespace luxa::shell::theme {

QFont font(double pixelSize, int weight) {
    QFont f(kFontFamily);
    // Pixel sizes below one would be rejected by the toolkit.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    f.setWeight(static_cast<QFont::Weight>(weight));
    return f;
}

bool registerFonts(const QString& fontDir) {
    QString family;
    const QDir dir(fontDir);
    for (const QString& file : dir.entryList({"*.otf", "*.ttf"}, QDir::Files, QDir::Name)) {
        const int id = QFontDatabase::addApplicationFont(dir.filePath(file));
        if (id < 0) continue;
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (family.isEmpty() && !families.isEmpty()) family = families.first();
    }
    if (family.isEmpty()) return false;
    // The font keeps its own name inside the file; the interface asks for
    // "qvFonts", which the toolkit resolves to it.
    QFont::insertSubstitution(kFontFamily, family);
    return true;
}

QColor color(Argb argb, int alpha) {
    QColor c = QColor::fromRgba(argb);
    c.setAlpha(std::clamp(alpha, 0, 255));
    return c;
}

QString css(Argb argb) {
    const QColor c = QColor::fromRgba(argb);
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

}  // namespace luxa::shell::theme
