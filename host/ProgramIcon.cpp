#include "ProgramIcon.h"

#include <QImage>
#include <QPixmap>
#include <QString>

#include <array>

namespace luxa::host {

QIcon programIcon(const std::filesystem::path& assetDir) {
    const QImage image(QString::fromStdString((assetDir / "images" / "icon_LUXA.png").string()));
    if (image.isNull()) return {};
    // Each size drawn once from the large image: a desktop that picks a small one
    // gets it smoothly scaled, not sampled from 256 pixels at its own whim.
    static constexpr std::array<int, 7> kSizes{16, 32, 64, 72, 96, 128, 256};
    QIcon icon;
    for (const int side : kSizes) {
        icon.addPixmap(QPixmap::fromImage(
            image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    }
    return icon;
}

}  // namespace luxa::host
