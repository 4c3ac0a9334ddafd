/*
 * Builds the about page and the version page as fixed Qt layouts whose translated texts are filled
 * in separately. Each constructor creates its labels empty and ends with rebuildView, which sets
 * the texts from the state's current language. Running rebuildView again therefore renews the
 * texts without touching the layout. The version page also reads its status and version from
 * VersionUpdateState and sends button clicks to it.
 */
#include "pages/settings/widgets/AboutAndVersionPages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "pages/settings/widgets/SettingsLook.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/TextLabel.h"
#include "shell/ui/Assets.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"
#include "shell/update/ProgramVersion.h"

namespace luxa::pages {

using namespace luxa::shell;

namespace {

// Adds nothing to the base: the about page has no data of its own, but PageView needs a state to
// work with.
class AboutPageState final : public BasePageState {
public:
    explicit AboutPageState(PageContext& context) : BasePageState("AboutPageState", context.language, context.scheduler) {}
};

QString textOf(BasePageState& state, const char* key) {
    return QString::fromStdString(state.language().translate(key));
}

}  // namespace

AboutPage::AboutPage(PageContext& context, QWidget* parent)
    : PageView(std::make_unique<AboutPageState>(context), parent) {
    setObjectName("AboutPage");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, scaleHeightPx(190), scaleWidthPx(60), 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setSpacing(scaleWidthPx(10));
    header->addSpacing(scaleWidthPx(10));
    auto* icon = new QLabel(this);
    icon->setFixedSize(scaleWidthPx(150), scaleHeightPx(40));
    // The pixmap is stretched to the label's fixed size, whatever the image's own proportions.
    icon->setScaledContents(true);
    icon->setPixmap(assetImage("assets/images/icon_LUXA.png"));
    header->addWidget(icon);
    auto* name = textLabel(this, titleTextSize(), theme::kWhite, QFont::Bold);
    name->setText("LUXA");
    header->addWidget(name);
    version_ = textLabel(this, mediumTextSize(), theme::kSecondaryText);
    header->addWidget(version_, 0, Qt::AlignBottom);
    header->addStretch(1);
    auto* headerBox = new QWidget(this);
    // The same 1260 as the panel below, and both are right-aligned, so their left edges line up.
    headerBox->setFixedWidth(scaleWidthPx(1260));
    // Setting the layout also makes headerBox the parent of the icon and labels, which were
    // created as children of the page.
    headerBox->setLayout(header);
    column->addWidget(headerBox, 0, Qt::AlignRight);
    column->addSpacing(scaleHeightPx(80));
    auto* panel = settingsPanel(this, 1260, 230, theme::kPanel);
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(scaleWidthPx(50), scaleHeightPx(45), scaleWidthPx(50), scaleHeightPx(20));
    inner->setSpacing(0);
    title_ = textLabel(panel, bodyTextSize(), theme::kWhite, QFont::Bold);
    inner->addWidget(title_);
    inner->addSpacing(scaleHeightPx(35));
    text_ = textLabel(panel, mediumTextSize(), theme::kSecondaryText);
    text_->setWordWrap(true);
    inner->addWidget(text_);
    inner->addStretch(1);
    column->addWidget(panel, 0, Qt::AlignRight);
    column->addStretch(1);
    rebuildView();
}

void AboutPage::rebuildView() {
    // text_ is the last of the three labels the constructor makes, so once it is set, version_ and
    // title_ exist too.
    if (text_ == nullptr) return;
    // Label and version are joined without a separator, so any space between them has to come from
    // the translation.
    version_->setText(textOf(state(), "version") + QString::fromStdString(programVersion()));
    title_->setText(textOf(state(), "aboutTervo"));
    text_->setText(textOf(state(), "aboutTervoText"));
}

VersionUpdatePage::VersionUpdatePage(PageContext& context, UpdateService* updates, QWidget* parent)
    : PageView(std::make_unique<VersionUpdateState>(context, updates), parent),
      state_(static_cast<VersionUpdateState*>(&state())) {
    setObjectName("VersionUpdatePage");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, scaleHeightPx(230), scaleWidthPx(60), 0);
    auto* panel = settingsPanel(this, 1260, 300, theme::kPanel);
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(scaleWidthPx(50), scaleHeightPx(45), scaleWidthPx(50), scaleHeightPx(30));
    inner->setSpacing(0);
    title_ = textLabel(panel, bodyTextSize(), theme::kWhite, QFont::Bold);
    inner->addWidget(title_);
    inner->addSpacing(scaleHeightPx(60));
    auto* row = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->setSpacing(0);
    app_ = textLabel(panel, bodyTextSize(), theme::kWhite);
    left->addWidget(app_);
    left->addSpacing(scaleHeightPx(30));
    status_ = textLabel(panel, mediumTextSize(), theme::kSecondaryText);
    status_->setObjectName("versionStatus");
    left->addWidget(status_);
    left->addSpacing(scaleHeightPx(5));
    version_ = textLabel(panel, mediumTextSize(), theme::kSecondaryText);
    left->addWidget(version_);
    // The stretch gives the texts all spare width, which keeps the button at the right edge.
    row->addLayout(left, 1);
    // Made without a label; rebuildView supplies it. The click reads state_ at that moment and
    // goes on to the update check, if there is one.
    check_ = primaryTextButton(bodyTextSize(), QString(), [this] { state_->onCheckButton(); }, panel);
    check_->setObjectName("versionCheck");
    check_->setFixedSize(scaleWidthPx(330), scaleHeightPx(50));
    row->addWidget(check_, 0, Qt::AlignBottom);
    inner->addLayout(row);
    inner->addStretch(1);
    column->addWidget(panel, 0, Qt::AlignRight);
    column->addStretch(1);
    rebuildView();
}

void VersionUpdatePage::rebuildView() {
    // check_ is the last widget the constructor stores, so once it is set, every label used below
    // exists.
    if (check_ == nullptr) return;
    title_->setText(textOf(state(), "versionUpdate"));
    app_->setText(textOf(state(), "tervoApp"));
    // The state holds a translation key, not a text, so the status follows a language change like
    // the other labels.
    status_->setText(QString::fromStdString(state().language().translate(state_->statusKey())));
    version_->setText(textOf(state(), "version") + QString::fromStdString(state_->programVersion()));
    check_->setText(textOf(state(), "versionCheck"));
}

}  // namespace luxa::pages
