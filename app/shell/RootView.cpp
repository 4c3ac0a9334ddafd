#include "shell/RootView.h"

#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

namespace luxa::shell {

namespace {
constexpr QRgb kPageBackground = 0xFF000B1F;
}

void installRootView(QWidget& view) {
    auto* root = new QWidget(&view);
    root->setObjectName("RootView");
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(kPageBackground));
    root->setPalette(palette);

    auto* layout = view.layout() != nullptr ? view.layout() : new QVBoxLayout(&view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(root);
}

}  // namespace luxa::shell
