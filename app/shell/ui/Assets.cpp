/*
 * Resolves asset paths against a data folder and loads images, either through Qt's pixmap cache or
 * scaled without it.
 */
#include "shell/ui/Assets.h"

#include <QImage>
#include <QPixmapCache>

namespace luxa::shell {

namespace {
std::filesystem::path& dataDir() {
    // Each thread has its own folder, empty until setAssetDir runs there; paths then stay
    // relative.
    thread_local std::filesystem::path dir;
    return dir;
}
}  // namespace

// The paths already begin with "assets/", so "/data/assets" is stored as "/data".
void setAssetDir(const std::filesystem::path& assetDir) { dataDir() = assetDir.parent_path(); }

QString assetPath(const QString& relativePath) {
    return QString::fromStdString((dataDir() / relativePath.toStdString()).string());
}

QPixmap assetImage(const QString& relativePath) {
    const QString path = assetPath(relativePath);
    QPixmap pixmap;
    if (QPixmapCache::find(path, &pixmap)) return pixmap;
    // A failed load is not cached, so the next call tries the file again.
    if (pixmap.load(path)) QPixmapCache::insert(path, pixmap);
    return pixmap;
}

QPixmap scaledAssetImage(const QString& relativePath, const QSize& box, Qt::AspectRatioMode mode) {
    if (box.isEmpty()) return {};
    QImage image;
    if (!image.load(assetPath(relativePath))) return {};
    // Converted while the full-size image is still the only copy; it goes when
    // this returns.
    return QPixmap::fromImage(image.scaled(box, mode, Qt::SmoothTransformation));
}

}  // namespace luxa::shell
