#pragma once
// Images shipped with the application, found by the paths the pages use
// ("assets/images/back.png"), relative to the data folder beside the program.

#include <QPixmap>
#include <QString>

#include <filesystem>

namespace luxa::shell {

// Set once at start (the host's asset folder is <data>/assets).
void setAssetDir(const std::filesystem::path& assetDir);
// The full path of "assets/images/x.png" and the like.
QString assetPath(const QString& relativePath);
// The image, cached; an empty pixmap when the file is missing.
QPixmap assetImage(const QString& relativePath);
// The image scaled into `box` as `mode` asks, not cached: a large picture shown
// smaller (a mode page's illustration) is never kept at its full size, which
// for the illustrations is several megabytes each.
QPixmap scaledAssetImage(const QString& relativePath, const QSize& box, Qt::AspectRatioMode mode);

}  // namespace luxa::shell
