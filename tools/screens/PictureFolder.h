#pragma once
// The folder the screens are written to, one PNG per screen. A picture is
// encoded off the drawing thread and written whole or not at all: a failed
// write leaves no part of a picture behind, only a message, and counts as a
// failed screen.

#include <QImage>
#include <QString>

#include <deque>
#include <future>

class QWidget;

namespace luxa::screens {

class PictureFolder {
public:
    explicit PictureFolder(QString folder);
    // Waits for the pictures still being written.
    ~PictureFolder();
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;

    // Creates the folder (and those above it); false, with a message, when it
    // cannot.
    bool create();

    // Takes `screen` as the picture NAME.png and starts writing it; false, with
    // a message, when it drew nothing. The write's own outcome comes with finish.
    bool write(QWidget& screen, const QString& name);

    // Waits for every picture started; how many of them could not be written.
    int finish();

private:
    struct Written {
        QString path;
        bool ok;
    };
    static Written save(QImage picture, QString path);
    // Takes the outcome of the oldest picture still being written.
    void collectOldest();

    QString folder_;
    std::deque<std::future<Written>> writing_;
    int failed_ = 0;
};

}  // namespace luxa::screens
