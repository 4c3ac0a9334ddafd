/*
 * Sets up an isolated copy of the program's surroundings (assets, scale, pages, stores in a
 * temporary folder) and draws the numbered screens over it, then those of the other screen groups.
 * Most screens go through one lambda, frameScreen, which builds a fresh frame, lets the caller
 * arrange it, and hands it to the sink. The frames share the products, selection and language held
 * in Parts, so a screen that changes them has to be followed by a reset. Scale and config stores
 * are kept per thread, so construction and drawing belong on the same thread.
 */
#include "ScreenFixtures.h"

#include "ProductScreens.h"
#include "ModeScreens.h"
#include "GameScreens.h"
#include "EffectScreens.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPixmapCache>
#include <QVBoxLayout>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "desktop/DesktopServices.h"
#include "model/ConfigStores.h"
#include "model/KeyedThrottle.h"
#include "model/PreferencesService.h"
#include "model/ProductManager.h"
#include "model/store/FileWriter.h"
#include "pages/ProgramPages.h"
#include "SettingsScreens.h"
#include "paths/Paths.h"
#include "shell/controls/ActionThrottle.h"
#include "shell/controls/AnimatedItemList.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/GridViews.h"
#include "shell/controls/KeyCapButton.h"
#include "shell/controls/MySlider.h"
#include "shell/dialogs/StandardDialogs.h"
#include "shell/elevation/AdminTipDialog.h"
#include "shell/update/DialogServicePrompts.h"
#include "shell/update/UpdateOffer.h"
#include "shell/dialogs/Toast.h"
#include "shell/frame/PageFactory.h"
#include "shell/frame/ShellFrame.h"
#include "shell/page/GapRow.h"
#include "shell/titlebar/TitleBarActions.h"
#include "shell/titlebar/TrayService.h"
#include "shell/ui/Assets.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"
#include "HomeScreens.h"
#include "ScreenKit.h"
#include "SpecialScreens.h"
#include "FrameScreen.h"

namespace luxa::screens {

using namespace luxa::shell;

namespace {

// Window operations with no window: the screenshots never move or close it.
struct NoWindow final : WindowActions {
    void hideWindow() override {}
    void minimiseWindow() override {}
    void showMainWindow() override {}
    desktop::Point windowPosition() override { return {}; }
    void moveWindow(double, double) override {}
    void exitApp() override {}
};

// Room for every picture the pages load, decoded.
constexpr int kPictureCacheKb = 256 * 1024;

// Makes a new type 2 product on each call, so the list that receives it shares it with no other
// screen.
std::shared_ptr<model::ProductModel> lightBar() {
    auto product = model::createProductModel(2);
    product->type = 2;
    product->port = "/dev/ttyUSB0";
    return product;
}

}  // namespace

// The services a frame needs, wired to each other. Members are built in declaration order,
// whatever the initialiser list says, so each one must stay below those it is given: preferences
// below store, products below selection, throttle below keyed, and tray and actions last.
// Destruction runs the other way, so tray and actions go while the things they were given still
// exist.
struct ScreenFixtures::Parts {
    explicit Parts(const std::filesystem::path& folder)
        : store(folder / "config.json"), preferences(store), products(selection), keyed(scheduler), throttle(keyed),
          language(1), tray(nullptr, scheduler, window, language, "icon.ico"),
          actions(preferences, &tray, window, throttle) {}

    // A reference to the scheduler shared by the screens, not one owned here; it comes first
    // because keyed and tray are given it.
    Scheduler& scheduler = screensScheduler();
    model::PreferencesStore store;
    model::PreferencesService preferences;
    model::DeviceSelectionState selection;
    model::ProductManager products;
    model::KeyedThrottle keyed;
    ActionThrottle throttle;
    LanguageState language;
    NoWindow window;
    TrayService tray;
    TitleBarActions actions;
};

// Runs after time_ and dir_ are built, so the temporary folder exists for the stores below. The
// asset folder is set before fonts are registered, and the scale is worked out before a screen
// asks for its window size.
ScreenFixtures::ScreenFixtures(int screenWidth, int screenHeight) {
    const std::filesystem::path assets = paths::dataDir() / "assets";
    setAssetDir(assets);
    // Missing fonts are no failure: the message explains why the text looks different, and drawing
    // goes on.
    if (!theme::registerFonts(QString::fromStdString((assets / "fonts").string()))) {
        std::fprintf(stderr, "luxa-screens: no font in %s/fonts; using the default font\n", assets.c_str());
    }
    // Every screen builds a new frame whose pages load the same pictures again
    // (the program builds its pages once): a cache that holds them all keeps
    // each from being decoded once per screen.
    QPixmapCache::setCacheLimit(kPictureCacheKb);
    // Starts from a default scale, so that nothing set earlier on this thread, by another pair of
    // screen sizes for instance, carries over into computeWindowSize.
    UiScale::forThisThread() = UiScale{};
    UiScale::forThisThread().setScreen(screenWidth, screenHeight, 1);
    UiScale::forThisThread().computeWindowSize();
    // The frame screens below show the program's own pages, registered as the
    // program registers them.
    pages::registerProgramPages();
    // The pages that read the program's own stores find them here, not in a
    // user folder of the working folder.
    model::ConfigStores::resetForThisThread(model::ConfigFolders{dir_.filePath("user").toStdString(),
                                                                 model::ConfigFolders::fromPaths().assetConfigFolder});
    // An empty JSON object, so the preferences start with no saved values. The temporary stream
    // closes at the end of this statement, which puts the file on disk before Parts opens its
    // store on the same path.
    std::ofstream(dir_.filePath("config.json").toStdString()) << "{}";
    parts_ = std::make_unique<Parts>(dir_.path().toStdString());
}

// Parts goes first, so that anything its members still write while being destroyed is covered by
// the two flushes. dir_ is destroyed only after this body, and takes the folder with it.
ScreenFixtures::~ScreenFixtures() {
    // Every write of the fixtures lands before their folder goes.
    parts_.reset();
    model::ConfigStores::forThisThread().flush();
    model::FileWriter::shared().flush();
}

// Counts failures in two ways: save adds one for each screen that deliverScreen turns down, and
// the home and special groups return numbers that are added at the end. A failed screen does not
// stop the ones after it.
int ScreenFixtures::renderAll(const ScreenSink& sink) {
    setScreenSink(sink);
    int failures = 0;
    // False comes back either when a reason was recorded with cannotDraw or when the sink itself
    // refused the picture; both count once.
    auto save = [&](QWidget& widget, const QString& name) {
        if (!deliverScreen(widget, name)) ++failures;
    };
    Parts& p = *parts_;
    // Builds the frame, shows it, runs arrange, then delivers the result. It captures this
    // function's locals by reference, so it may be called only while renderAll is running; the
    // groups at the end receive it on that condition.
    const FrameScreen frameScreen = [&](const QString& name, const std::function<void(ShellFrame&)>& arrange,
                                        const FrameSetup& setup) {
        // A setup with its own products replaces the fixtures' manager for the whole frame.
        ShellServices services{p.scheduler, p.language, setup.products != nullptr ? *setup.products : p.products,
                               p.actions, p.window};
        services.pages = setup.pages;
        if (services.pages.preferences == nullptr) services.pages.preferences = &p.preferences;
        // Taken from services rather than from p, so the pages see the same manager as the frame
        // even when the setup brought its own.
        if (services.pages.products == nullptr) services.pages.products = &services.products;
        // Lives only for this call: save has to take the picture before the frame is destroyed on
        // return.
        ShellFrame frame(services);
        frame.resize(windowWidth(), windowHeight());
        frame.show();
        // Moves the screens' time on by 50 ms so that showing and layout settle before arrange
        // touches the frame.
        runEvents(50);
        try {
            arrange(frame);
        } catch (const std::exception& e) {
            // The exception becomes the recorded reason, which the save below reports and clears.
            // The screen then counts as one failure, and the next one starts with no reason set.
            cannotDraw(QStringLiteral("it failed: %1").arg(QString::fromLocal8Bit(e.what())));
        }
        // arrange may have changed the selection or the linked state after the frame was built, so
        // the title bar is brought up to date before the picture is taken.
        frame.refreshTitleBar();
        runEvents(50);
        save(frame, name);
    };

    // Top pages and the title bar's three logo blocks.
    frameScreen("01-product-page", [](ShellFrame&) {}, {});
    frameScreen("02-home-page-light-bar", [&](ShellFrame& frame) {
        // This product stays in the shared list after the screen is done: screens 03 and 04 use it
        // too, until the list is cleared below.
        p.products.products->push_back(lightBar());
        p.selection.selectedId = p.products.products->front()->getIdentityID();
        frame.switcher().switchTo("HomePage");
        runEvents(800);  // the sync page's speeds slide in once it shows
    }, {});
    frameScreen("03-settings-page-linked", [&](ShellFrame& frame) {
        // Set once the frame exists, and put back right after this screen so that the next one
        // shows a single device again.
        p.selection.isLinkage = true;
        frame.switcher().switchTo("SettingHomePage");
        runEvents(1200);  // the settings list slides in
    }, {});
    p.selection.isLinkage = false;
    // The language is changed before the frame is built, so its pages are created with the Polish
    // texts.
    p.language.setLanguageIndex(0);
    frameScreen("04-home-page-polish", [&](ShellFrame& frame) {
        frame.switcher().switchTo("HomePage");
        runEvents(800);  // the sync page's speeds slide in once it shows
    }, {});
    // Back to the state Parts began with: language index 1, no products, nothing selected. The
    // dialogs below translate their texts with p.language and rely on this.
    p.language.setLanguageIndex(1);
    p.products.products->clear();
    p.selection.selectedId.clear();

    // Dialogs and the toast over the product page.
    auto dialogScreen = [&](const QString& name, const std::function<void(ShellFrame&)>& open) {
        frameScreen(name, [&](ShellFrame& frame) {
            open(frame);
            runEvents(250);
        }, {});
    };
    dialogScreen("05-dialog-standard", [&](ShellFrame& frame) {
        std::vector<DialogButtonModel> buttons;
        buttons.push_back(dialogButton(p.language.translate("noUpdate"), theme::kFaintButton, {}));
        buttons.push_back(dialogButton(p.language.translate("downloadInstaller"), theme::kAccent, [] {}));
        frame.dialogs().openDialog(buildStandardDialog(p.language.translate("updateVersion"),
                                                       p.language.translate("checkVersion"), std::move(buttons)));
    });
    dialogScreen("06-dialog-text-input", [&](ShellFrame& frame) {
        auto value = std::make_shared<TextInputValue>();
        value->text = "Evening glow";
        std::vector<DialogButtonModel> buttons;
        buttons.push_back(dialogButton(p.language.translate("cancel"), theme::kNeutralButton, {}));
        buttons.push_back(dialogButton(p.language.translate("sure"), theme::kAccent, [] {}));
        frame.dialogs().openDialog(textInputDialogModel(value, p.language.translate("newColorName"),
                                                        p.language.translate("newColorNameHintText"), std::move(buttons),
                                                        {}));
    });
    dialogScreen("07-dialog-loading", [&](ShellFrame& frame) { showLoadingDialog(frame.dialogs(), p.language, {}); });
    dialogScreen("08-dialog-loading-background",
                 [&](ShellFrame& frame) { showLoadingBackgroundDialog(frame.dialogs(), p.language); });
    frameScreen("09-toast", [&](ShellFrame& frame) {
        // settle is called only when there is a toast; it is a step of its own because this screen
        // does not run the extra 250 ms that dialogScreen gives.
        if (Toast* toast = required(showToast(&frame, QString::fromStdString(p.language.translate("successResetDefault"))),
                                    "toast")) {
            toast->settle();
        }
    }, {});

    // A page reached through a route (the game key page under the game tab), with its back button.
    OneLightBar routeDevice;
    frameScreen(
        "11-route-page-back-button",
        [&](ShellFrame& frame) {
            PageView* page = required(PageFactory::forThisThread().build("GameKeyDiyPage", frame.pageContext(), nullptr),
                                      "game key page");
            // Without a page there is nothing to place or give a back button, so arrange ends
            // early.
            if (page == nullptr) return;
            showInModeArea(frame, 2, page);
            page->state().enableBackButton();
            runEvents(20);
        },
        routeDevice.setup());

    // The update offers, the failed check and the protected-folder tip, as the
    // update service and the administrator check open them.
    auto updateOffer = [&](ShellFrame& frame, AppUpdateLevelEnum level, bool installerPresent) {
        const UpdateOffer offer = updateOfferFor(true, level, installerPresent);
        std::string content = p.language.translate(offer.contentKey);
        // The tip joins the content on a new line of the same text, since the dialog takes a
        // single content string.
        if (offer.mustInstallTip) content += "\n " + p.language.translate("mustInstallTip");
        std::vector<PromptButton> buttons;
        buttons.push_back({p.language.translate(offer.refuseKey), kRefuseButtonColour, {}});
        buttons.push_back({p.language.translate(offer.acceptKey), kAcceptButtonColour, {}});
        DialogServicePrompts(frame.dialogs(), p.language)
            .openStandardDialog(p.language.translate(offer.titleKey), content, std::move(buttons));
    };
    dialogScreen("12-update-download-offer",
                 [&](ShellFrame& frame) { updateOffer(frame, AppUpdateLevelEnum::normalUpdate, false); });
    dialogScreen("13-update-install-offer",
                 [&](ShellFrame& frame) { updateOffer(frame, AppUpdateLevelEnum::normalUpdate, true); });
    dialogScreen("14-update-must-update",
                 [&](ShellFrame& frame) { updateOffer(frame, AppUpdateLevelEnum::mustUpdate, false); });
    dialogScreen("15-update-check-failed", [&](ShellFrame& frame) {
        DialogServicePrompts(frame.dialogs(), p.language).showNotice(p.language.translate("checkFailed"), "");
    });
    dialogScreen("16-update-installer-refused", [&](ShellFrame& frame) {
        DialogServicePrompts(frame.dialogs(), p.language)
            .showNotice(p.language.translate("installer"), p.language.translate("installerVerifyFailed"));
    });
    // The callback does nothing, so drawing the tip cannot set off a restart.
    dialogScreen("17-protected-folder-tip",
                 [&](ShellFrame& frame) { DialogServicePrompts(frame.dialogs(), p.language).showAdminTip([] {}); });
    dialogScreen("18-elevated-restart-unavailable", [&](ShellFrame& frame) {
        DialogServicePrompts(frame.dialogs(), p.language)
            .showNotice(p.language.translate("gameRestApp"), p.language.translate("elevatedRestartUnavailable"));
    });

    // The common controls on one page.
    {
        // Needs no frame, so it is a plain widget that calls save itself. It lives on the stack;
        // the controls added to its layout become its children and are deleted with it at the end
        // of the block.
        QWidget page;
        prepareScreenWindow(page);
        auto* grid = new QGridLayout(&page);
        grid->setContentsMargins(scaleWidthPx(80), scaleHeightPx(60), scaleWidthPx(80), scaleHeightPx(60));
        grid->setHorizontalSpacing(scaleWidthPx(80));
        grid->setVerticalSpacing(scaleHeightPx(30));
        auto caption = [&](const char* text) {
            auto* label = new QLabel(text);
            label->setFont(theme::font(smallTextSize()));
            label->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(0xFF8A93A6)));
            return label;
        };
        int row = 0;
        // Puts the caption in the current row and the control in the row below, which is why row
        // goes up by 2 between pairs: captions land in rows 0, 2, 4 and 6, controls in 1, 3, 5 and
        // 7. row is captured by reference, so add follows each step.
        auto add = [&](const char* text, QWidget* w, int column) {
            grid->addWidget(caption(text), row, column);
            grid->addWidget(w, row + 1, column, Qt::AlignLeft | Qt::AlignVCenter);
        };
        add("MySlider", new MySlider(MySliderOptions{scaleWidth(420), scaleHeight(40), 10, 100, 64, {}, {}, "", 0.1}, p.scheduler), 0);
        add("HueSlider", new HueSlider(scaleWidth(420), scaleHeight(30), 220, {}, {}), 1);
        row += 2;
        add("DropdownSelector", new DropdownSelector("English", {"Polski", "English"}, {}, scaleWidth(300), scaleHeight(56), theme::kGrey), 0);
        {
            auto* box = new QWidget;
            auto* line = new QHBoxLayout(box);
            line->setContentsMargins(0, 0, 0, 0);
            line->addWidget(primaryTextButton(mediumTextSize(), QString::fromStdString(p.language.translate("save")), {}));
            line->addWidget(roundedTextButton(mediumTextSize(), QString::fromStdString(p.language.translate("cancel")),
                                              "cancel", theme::kGrey, {}));
            line->addWidget(new BatteryIndicator(0.72, "72%"));
            add("primaryTextButton, roundedTextButton, BatteryIndicator", box, 1);
        }
        row += 2;
        {
            auto* box = new QWidget;
            auto* line = new QHBoxLayout(box);
            line->setContentsMargins(0, 0, 0, 0);
            const char* keys[] = {"W", "A", "Space", "Shift"};
            // One key for each state named in the caption: W is selected, A is plain, Space has
            // the border and Shift is disabled.
            for (int i = 0; i < 4; ++i) {
                KeyCapOptions o;
                o.label = keys[i];
                o.selected = i == 0;
                o.enabled = i != 3;
                o.border = i == 2;
                o.radii = {12, 12, 12, 12};
                o.padding = QMargins(scaleWidthPx(24), scaleHeightPx(8), scaleWidthPx(24), scaleHeightPx(8));
                o.colours = {theme::kAccent, theme::kPanel, theme::kGrey};
                o.labelSize = bodyTextSize();
                line->addWidget(new KeyCapButton(o));
            }
            add("KeyCapButton (selected, normal, bordered, disabled)", box, 0);
        }
        {
            auto* box = new QWidget;
            auto* line = new QHBoxLayout(box);
            line->setContentsMargins(0, 0, 0, 0);
            for (int i = 0; i < 3; ++i) {
                auto* label = new QLabel(QString::fromStdString(p.language.translate(i == 0 ? "syncSpeed_0" : i == 1 ? "syncSpeed_1" : "syncSpeed_2")));
                label->setFont(theme::font(mediumTextSize()));
                label->setStyleSheet("color: white;");
                // Only the middle button, i = 1, is drawn selected, so both looks appear side by
                // side.
                auto* b = new SelectableButton(label, i == 1, {}, i);
                b->setFixedSize(b->sizeHint());
                line->addWidget(b);
            }
            add("SelectableButton", box, 1);
        }
        row += 2;
        {
            std::vector<QWidget*> items;
            // Seven tiles at three per row give rows of 3, 3 and 1, which shows how a last row
            // that is not full is placed. Before scaling, three rows of 50 take 150 of the 210
            // height set below, leaving 60 for the gaps.
            for (int i = 0; i < 7; ++i) {
                auto* tile = new QLabel(QString::number(i + 1));
                tile->setAlignment(Qt::AlignCenter);
                tile->setFixedSize(scaleWidthPx(90), scaleHeightPx(50));
                tile->setFont(theme::font(mediumTextSize()));
                tile->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 8px;").arg(theme::css(theme::kPanel)));
                items.push_back(tile);
            }
            auto* rowGrid = new RowGrid(items, 3, scaleWidth(16), scaleHeight(12));
            rowGrid->setFixedSize(scaleWidthPx(420), scaleHeightPx(210));
            add("RowGrid (7 items, 3 per row)", rowGrid, 0);
        }
        {
            std::vector<QWidget*> chips;
            // The names differ in length and the chips get no fixed width, so the row is shown
            // with items of unequal size.
            for (const char* name : {"Pop", "Rock", "Jazz", "Folk", "Electronic"}) {
                auto* chip = new QLabel(name);
                chip->setFont(theme::font(mediumTextSize()));
                chip->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 6px; padding: 6px 14px;").arg(theme::css(theme::kGrey)));
                chips.push_back(chip);
            }
            auto* gapRow = new GapRow(chips, scaleWidth(20));
            gapRow->setFixedSize(scaleWidthPx(560), scaleHeightPx(70));
            add("GapRow", gapRow, 1);
        }
        // row is 6 here, so the stretch goes to row 8, below the last controls. That empty row
        // takes the spare height and the pairs above stay together at the top.
        grid->setRowStretch(row + 2, 1);
        page.show();
        // Lets the layout and the controls settle before save takes the page.
        runEvents(50);
        save(page, "10-common-controls");
    }
    // Failures of screens drawn through frameScreen are already counted by save. The numbers
    // returned by the home and special groups come on top, so they must not include those screens
    // again.
    renderProductScreens(frameScreen);
    renderModeScreens(frameScreen);
    failures += renderHomeScreens(frameScreen);
    renderSettingsScreens(dir_.path(), frameScreen);
    failures += renderSpecialScreens(frameScreen);
    renderGameScreens(frameScreen);
    renderEffectScreens(frameScreen);
    // The sink is kept in a static that outlives this call, while the caller's function may refer
    // to its own locals; emptying it drops that copy. With no sink set, deliverScreen accepts a
    // screen without passing it on.
    setScreenSink({});
    return failures;
}

}  // namespace luxa::screens
