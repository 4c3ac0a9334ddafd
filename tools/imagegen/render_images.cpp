// Renders the application's images from their SVG sources at build time.
//
//   luxa-render-images MANIFEST SVG_FOLDER OUT_FOLDER
//
// Each manifest line names the file to write, its size in pixels and its SVG
// source; the format follows the file name's extension (png, ico, jpg).

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Draws one SVG stretched over the full width by height, so a source with other proportions is
// distorted. False comes back after a message on stderr.
bool render(const QString& source, const QString& target, int width, int height) {
    QSvgRenderer svg(source);
    if (!svg.isValid()) {
        std::fprintf(stderr, "luxa-render-images: %s is not a valid SVG\n", qPrintable(source));
        return false;
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels; clearing them keeps the parts the drawing leaves
    // out transparent.
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the image before save
        // reads it.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter, QRectF(0, 0, width, height));
    }
    if (!image.save(target)) {
        std::fprintf(stderr, "luxa-render-images: cannot write %s\n", qPrintable(target));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: luxa-render-images MANIFEST SVG_FOLDER OUT_FOLDER\n");
        return 2;
    }
    // Qt needs this object before it can lay out any text an SVG contains.
    QGuiApplication app(argc, argv);
    std::ifstream manifest(argv[1]);
    if (!manifest) {
        std::fprintf(stderr, "luxa-render-images: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString svgDir = QString::fromLocal8Bit(argv[2]);
    const QString outDir = QString::fromLocal8Bit(argv[3]);
    int failures = 0;
    std::string line;
    while (std::getline(manifest, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, source;
        int width = 0, height = 0;
        // The fields are split at whitespace, so neither name can hold a space. "logo.png 64 64
        // logo.svg" passes; a size of 0 or 4097 is counted as a failure and the next line is read.
        if (!(fields >> name >> width >> height >> source) || width <= 0 || height <= 0 || width > 4096 || height > 4096) {
            std::fprintf(stderr, "luxa-render-images: bad line: %s\n", line.c_str());
            ++failures;
            continue;
        }
        if (!render(svgDir + "/" + QString::fromStdString(source), outDir + "/" + QString::fromStdString(name), width,
                    height)) {
            ++failures;
        }
    }
    // One failure is enough for exit code 1, though the other images are still written; 2 is kept
    // for wrong usage.
    return failures == 0 ? 0 : 1;
}
