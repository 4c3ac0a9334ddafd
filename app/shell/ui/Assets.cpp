#include "shell/ui/Assets.h"

#include <QPixmapCache>

namespace luxa::shell {

namespace {
std::filesystem::path& dataDir() {
    thread_local std::filesystem::path dir;
    return dir;
}
}  // namespace

void setAssetDir(const std::filesystem::path& assetDir) { dataDir() = assetDir.parent_path(); }

QString assetPath(const QString& relativePath) {
    return QString::fromStdString((dataDir() / relativePath.toStdString()).string());
}

QPixmap assetImage(const QString& relativePath) {
    const QString path = assetPath(relativePath);
    QPixmap pixmap;
    if (QPixmapCache::find(path, &pixmap)) return pixmap;
    if (pixmap.load(path)) QPixmapCache::insert(path, pixmap);
    return pixmap;
}

}  // namespace luxa::shell
