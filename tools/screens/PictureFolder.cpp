/*
 * Grabs widgets as images on the calling thread and has background tasks turn them into PNG files,
 * so drawing goes on while earlier pictures are encoded. Each picture started adds a future to a
 * queue; when the queue is full the oldest is waited for first, and finish drains the rest and
 * returns the failures. The queue and the failure count are touched only by the calling thread, so
 * they need no lock.
 */
#include "PictureFolder.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPixmap>
#include <QSaveFile>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <thread>

namespace luxa::screens {

namespace {

// Pictures being encoded at once: enough to keep the machine's cores busy while
// the next screen is drawn, few enough that waiting pictures stay small.
std::size_t picturesInFlight() {
    // hardware_concurrency may return 0; the lower bound of 1 keeps the loop in write from calling
    // front on an empty queue. With 16 cores the result is 4.
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
}

}  // namespace

PictureFolder::PictureFolder(QString folder) : folder_(std::move(folder)) {}

PictureFolder::~PictureFolder() { finish(); }

bool PictureFolder::create() {
    if (QDir().mkpath(folder_) && QFileInfo(folder_).isDir()) return true;
    std::fprintf(stderr, "luxa-screens: cannot create the folder %s\n", qPrintable(folder_));
    return false;
}

bool PictureFolder::write(QWidget& screen, const QString& name) {
    // A QPixmap belongs to the GUI thread, so it is turned into a QImage here, before a task gets
    // it.
    QImage picture = screen.grab().toImage();
    if (picture.isNull()) {
        std::fprintf(stderr, "luxa-screens: cannot draw %s: it drew no picture\n", qPrintable(name));
        return false;
    }
    while (writing_.size() >= picturesInFlight()) collectOldest();
    writing_.push_back(std::async(std::launch::async, &PictureFolder::save, std::move(picture),
                                  folder_ + QLatin1Char('/') + name + QStringLiteral(".png")));
    return true;
}

int PictureFolder::finish() {
    while (!writing_.empty()) collectOldest();
    return failed_;
}

void PictureFolder::collectOldest() {
    // get blocks until that picture is done, so paths are printed in the order the pictures were
    // started.
    const Written written = writing_.front().get();
    writing_.pop_front();
    if (written.ok) {
        std::printf("%s\n", qPrintable(written.path));
    } else {
        ++failed_;
    }
}

PictureFolder::Written PictureFolder::save(QImage picture, QString path) {
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter encoder(&buffer, "png");
    if (!encoder.write(picture)) {
        std::fprintf(stderr, "luxa-screens: cannot encode %s: %s\n", qPrintable(path),
                     qPrintable(encoder.errorString()));
        return {path, false};
    }
    // Written beside the picture and renamed over it once complete; a file that
    // cannot be completed is removed.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(encoded) != encoded.size() || !file.commit()) {
        std::fprintf(stderr, "luxa-screens: cannot write %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return {path, false};
    }
    return {path, true};
}

}  // namespace luxa::screens
