#include "pages/placeholders/PlaceholderPages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

#include "engine/controllers/ModeControllerRegistry.h"
#include "model/ModeAttribute.h"
#include "pages/home/LightingHooks.h"
#include "shell/controls/GridViews.h"
#include "shell/controls/KeyCapButton.h"
#include "shell/controls/TextLabel.h"
#include "shell/frame/PageFactory.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::pages {

using namespace luxa::shell;

namespace {

constexpr Millis kModeTabShowDelay{200};
constexpr Millis kSettingsTabShowDelay{100};

// What showing (leaving) the mode page called `pageName` does to the lights:
// its mode key on the linked group or the current product, and the sources
// restarted. Nothing for other pages.
void enterModeOfPage(const std::string& pageName) {
    engine::ModeControllerRegistry* engine = lightingEngine();
    if (engine == nullptr) return;
    auto& screen = engine->syncMovieGame();
    // Shared by sync and game: key and layout are set before the restart, so the sources start
    // again with both in place. The movie branch sets no layout.
    auto screenMode = [&screen](const char* modeKey) {
        screen.setModeKey(modeKey);
        screen.setCaptureLayout(modeKey, model::ScreenCaptureColorModeEmun::multiGrid);
        screen.restartSources();
    };
    if (pageName == "SyncPage") {
        screenMode(model::kModeSync);
    } else if (pageName == "GamePage") {
        screenMode(model::kModeGame);
    } else if (pageName == "MoviePage") {
        screen.setModeKey(model::kModeMovie);
        screen.restartSources();
    } else if (pageName == "WhitePage" || pageName == "ColorPage") {
        // Effects are stopped before the new key is set; the scene and music branches below
        // instead resume theirs once their key is in place.
        engine->services().effects->stopCurrentEffects();
        engine->colorMode().setModeKey(pageName == "WhitePage" ? model::kModeWhite : model::kModeColor);
    } else if (pageName == "ScenePage") {
        engine->sceneMode().setModeKey(model::kModeScene);
        engine->sceneMode().resumeEffects();
    } else if (pageName == "MusicPage") {
        engine->musicMode().setModeKey(model::kModeMusic);
        engine->musicMode().resumeEffects();
        engine->musicMode().checkMusicModeActive();
    } else if (pageName == "SpecialProductHomePage") {
        engine->colorMode().setModeKey(model::kModeSpecialDeviceScene);
    }
}

void leaveModeOfPage(const std::string& pageName) {
    if (pageName == "SyncPage" || pageName == "MoviePage") stopScreenFeatures();
}

// The state of a stand-in: the base lifecycle, and for a mode page the mode it
// stands for, so the lights already follow the mode tabs.
class PlaceholderState final : public BasePageState {
public:
    // The base gets a state name such as "SyncPageState"; the bare page name is kept because the
    // two hooks below choose the mode by it.
    PlaceholderState(const std::string& pageName, PageContext& context)
        : BasePageState(pageName + "State", context.language, context.scheduler), pageName_(pageName) {}

protected:
    void onShowPage() override { enterModeOfPage(pageName_); }
    void onClosePage() override { leaveModeOfPage(pageName_); }

private:
    std::string pageName_;
};

// A page that names itself and says it is still to come.
class PlaceholderPage : public PageView {
public:
    PlaceholderPage(const std::string& pageName, const std::string& titleKey, PageContext& context, QWidget* parent,
                    bool showTitle = true)
        : PageView(std::make_unique<PlaceholderState>(pageName, context), parent), titleKey_(titleKey) {
        setObjectName(QString::fromStdString(pageName));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(scaleWidthPx(60), scaleHeightPx(150), scaleWidthPx(60), scaleHeightPx(60));
        column->setSpacing(scaleHeightPx(16));
        body_ = column;
        if (showTitle) {
            column->addStretch(1);
            title_ = textLabel(this, titleTextSize(), theme::kWhite, QFont::DemiBold);
            title_->setAlignment(Qt::AlignCenter);
            column->addWidget(title_);
            note_ = textLabel(this, mediumTextSize(), theme::kHintText);
            note_->setText(QString::fromStdString(pageName));
            note_->setAlignment(Qt::AlignCenter);
            column->addWidget(note_);
            column->addStretch(2);
        }
        // During construction this call reaches PlaceholderPage's own rebuildView(), even when a
        // PlaceholderHostPage is being made; the host therefore labels its tabs itself at the end
        // of its constructor.
        rebuildView();
    }

protected:
    void rebuildView() override {
        if (title_ == nullptr) return;
        const QString title = QString::fromStdString(state().language().translate(titleKey_));
        title_->setText(title);
        // The page's own name under its title, unless the title is that name.
        if (note_ != nullptr) note_->setVisible(title != note_->text());
    }

    QVBoxLayout* body_ = nullptr;

private:
    std::string titleKey_;
    QLabel* title_ = nullptr;
    QLabel* note_ = nullptr;
};

// A stand-in that hosts tab pages: a row of tabs over a keep-alive page view.
class PlaceholderHostPage final : public PlaceholderPage {
public:
    PlaceholderHostPage(const std::string& pageName, const std::vector<TabPage>& tabs, Millis showDelay,
                        PageContext& context, QWidget* parent)
        : PlaceholderPage(pageName, pageName, context, parent, false), tabs_(tabs) {
        setObjectName(QString::fromStdString(pageName));
        auto* row = new QHBoxLayout;
        row->setSpacing(scaleWidthPx(24));
        row->addStretch(1);
        std::vector<KeepAlivePageView::PageBuilder> builders;
        // Sized before the builders are handed over, since each one writes its page into slot i. A
        // slot is null until then, so it must be tested before use.
        pages_.assign(tabs_.size(), nullptr);
        for (std::size_t i = 0; i < tabs_.size(); ++i) {
            KeyCapOptions options;
            options.selected = i == 0;
            options.radii = {90, 90, 90, 90};
            options.padding = QMargins(scaleWidthPx(22), 0, scaleWidthPx(22), 0);
            options.colours = {theme::kAccent, theme::kPanel, theme::kGrey};
            options.labelSize = bodyTextSize();
            // The new state is ignored: select() sets every button itself, which leaves just the
            // tapped tab selected.
            options.onChanged = [this, i](bool) { select(i); };
            auto* tab = new KeyCapButton(options, this);
            tab->setFixedHeight(scaleHeightPx(56));
            tabButtons_.push_back(tab);
            row->addWidget(tab);
            // The context is held by reference and must outlive this page, because a builder may
            // run long after the constructor has returned.
            builders.push_back([this, i, &context] {
                PageView* page = PageFactory::forThisThread().build(tabs_[i].pageName, context, nullptr);
                pages_[i] = page;
                // An empty widget stands in when the factory returns no page, so view index i
                // still belongs to tab i.
                return page != nullptr ? static_cast<QWidget*>(page) : new QWidget;
            });
        }
        row->addStretch(1);
        body_->addLayout(row);
        view_ = new KeepAlivePageView(std::move(builders), {}, this);
        body_->addWidget(view_, 1);
        delay_ = showDelay;
        view_->jumpToPage(0);
        relabel();
    }

protected:
    void rebuildView() override { relabel(); }

private:
    void relabel() {
        for (std::size_t i = 0; i < tabButtons_.size() && i < tabs_.size(); ++i) {
            tabButtons_[i]->setText(QString::fromStdString(state().language().translate(tabs_[i].textKey)));
        }
        // Widths are measured after the new texts are set; otherwise a language change would leave
        // tabs sized for the old words.
        for (auto* tab : tabButtons_) tab->setFixedWidth(tab->sizeHint().width());
    }

    // Example with a 200 ms delay: page 0 is open and tabs 3 and 5 are tapped 50 ms apart. Page 0
    // is closed at the first tap, button 5 ends up selected, and only page 5 is shown, 200 ms
    // after the second tap.
    void select(std::size_t index) {
        for (std::size_t t = 0; t < tabButtons_.size(); ++t) tabButtons_[t]->setSelected(t == index);
        const int shown = view_->currentIndex();
        if (shown >= 0 && static_cast<std::size_t>(shown) < pages_.size() && pages_[static_cast<std::size_t>(shown)]) {
            pages_[static_cast<std::size_t>(shown)]->closePage();
        }
        // The tab page shows after the host's delay; a newer tap replaces it.
        state().timers().afterReplacing("tab", delay_, [this, index] {
            view_->jumpToPage(static_cast<int>(index));
            // Read after the jump, because on a first visit the slot is null until the tab's
            // builder has run.
            if (PageView* page = pages_[index]) page->showPage();
        });
    }

    // Parallel lists: entry i of tabs_, pages_ and tabButtons_ belongs to one tab. The page
    // pointers serve only to call closePage() and showPage(); nothing here deletes through them.
    std::vector<TabPage> tabs_;
    std::vector<PageView*> pages_;
    std::vector<KeyCapButton*> tabButtons_;
    KeepAlivePageView* view_ = nullptr;
    Millis delay_{0};
};

}  // namespace

const std::vector<TabPage>& modeTabPages() {
    static const std::vector<TabPage> tabs{
        {"syncMode", "SyncPage"},   {"movieMode", "MoviePage"}, {"gameMode", "GamePage"},
        {"whiteMode", "WhitePage"}, {"colorMode", "ColorPage"}, {"sceneMode", "ScenePage"},
        {"musicMode", "MusicPage"}, {"special", "SpecialProductHomePage"},
    };
    return tabs;
}

const std::vector<std::string>& routePageNames() {
    static const std::vector<std::string> names{"GameKeyDiyPage", "SceneDiyPage", "MusicDiyPage", "SubDeviceAreaPage",
                                                "NimraZavelPage"};
    return names;
}

// registerModePages() adds ColorPage, SyncPage, MoviePage and WhitePage under the same names, so
// the way the factory's add() treats a repeated name decides which page opens. Check that before
// reordering the two calls.
void registerPlaceholderPages() {
    PageFactory& factory = PageFactory::forThisThread();
    auto simple = [&factory](const std::string& name, const std::string& titleKey) {
        // Name and title key are copied into the builder, which outlives the loop variables and
        // this call.
        factory.add(name, [name, titleKey](PageContext& context, QWidget* parent) -> PageView* {
            return new PlaceholderPage(name, titleKey, context, parent);
        });
    };
    for (const auto& tab : modeTabPages()) simple(tab.pageName, tab.textKey);
    for (const auto& tab : settingsTabPages()) simple(tab.pageName, tab.textKey);
    for (const auto& name : routePageNames()) simple(name, name);
    simple("SelectProductPage", "SelectProductPage");
    factory.add("HomePage", [](PageContext& context, QWidget* parent) -> PageView* {
        return new PlaceholderHostPage("HomePage", modeTabPages(), kModeTabShowDelay, context, parent);
    });
    factory.add("SettingHomePage", [](PageContext& context, QWidget* parent) -> PageView* {
        return new PlaceholderHostPage("SettingHomePage", settingsTabPages(), kSettingsTabShowDelay, context, parent);
    });
}

}  // namespace luxa::pages
