#include "pages/settings/widgets/SettingsLook.h"

#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::pages {

using namespace luxa::shell;

namespace {

// A panel of fixed size says so in its size hint, so lists that size their
// slots by the hint give it its whole size.
class SettingsPanel final : public QFrame {
public:
    using QFrame::QFrame;
    QSize sizeHint() const override {
        QSize hint = QFrame::sizeHint();
        if (minimumWidth() == maximumWidth()) hint.setWidth(minimumWidth());
        if (minimumHeight() == maximumHeight()) hint.setHeight(minimumHeight());
        return hint;
    }
};

}  // namespace

QFrame* settingsPanel(QWidget* parent, double width, double height, QRgb colour) {
    auto* panel = new SettingsPanel(parent);
    panel->setObjectName("settingsPanel");
    panel->setStyleSheet(theme::panelStyle(QStringLiteral("QFrame#settingsPanel"), colour, scaleWidthPx(10)));
    if (width > 0) panel->setFixedWidth(scaleWidthPx(width));
    if (height > 0) panel->setFixedHeight(scaleHeightPx(height));
    return panel;
}

QString accentThenWhite(const QString& accent, const QString& rest) {
    return QStringLiteral("<span style=\"color:%1; font-weight:700;\">%2</span><span style=\"color:white;\">%3</span>")
        .arg(theme::color(theme::kAccent).name(), accent.toHtmlEscaped(), rest.toHtmlEscaped());
}

}  // namespace luxa::pages
