/*
 * Builds the two tall tip dialogs, one about administrator rights and one answering the game
 * question. Each builder translates its texts at once into a list and passes a callback that later
 * lays them out by index. Both go through tipDialogModel for size and buttons, and through
 * tipColumn and addSteps for the top and bottom of the column; only the middle differs. Text lines
 * have a fixed width and height, so wrapping is settled before the layout runs.
 */
#include "shell/elevation/AdminTipDialog.h"


#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/controls/TextLabel.h"
#include "shell/dialogs/DialogService.h"
#include "shell/page/LanguageState.h"
#include "shell/ui/Assets.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::shell {

namespace {


class Dot final : public QWidget {
public:
    Dot() { setFixedSize(scaleHeightPx(kAdminTipDotSize), scaleHeightPx(kAdminTipDotSize)); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(theme::color(theme::kAccent));
        p.drawEllipse(rect());
    }
};

// The width the tip's lines wrap at: the dialog's, less its scroll bar.
int lineWidth() { return scaleWidthPx(800) - scaleWidthPx(40); }

// A wrapped line at a fixed width and the height that width needs, so the
// column inside the scroll view never squeezes a line into too few rows.
QLabel* text(const std::string& value, bool bold = false, int width = lineWidth()) {
    auto* label = textLabel(nullptr, bodyTextSize(), theme::kBackground, bold ? QFont::Bold : QFont::Normal);
    label->setText(QString::fromStdString(value));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedWidth(width);
    // Measured last, because the result depends on the text, font and wrapping set above. A text
    // that wraps to three rows of 30 pixels is fixed at 90.
    label->setFixedHeight(label->heightForWidth(width));
    return label;
}

QFrame* divider() {
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(theme::dividerStyle());
    return line;
}

// A dot, the step's text beside it, and the step's images centred below.
QWidget* step(const std::string& value, std::initializer_list<const char*> images) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* row = new QHBoxLayout;
    row->setSpacing(scaleWidthPx(10));
    auto* dotColumn = new QVBoxLayout;
    // The top margin lowers the dot towards the middle of the text's first row. The stretch below
    // it keeps it there when the text wraps to more rows.
    dotColumn->setContentsMargins(0, scaleHeightPx(14), 0, 0);
    dotColumn->addWidget(new Dot);
    dotColumn->addStretch();
    row->addLayout(dotColumn);
    // The dot and the gap come out of the line's width, so that the row does not grow wider than
    // the other lines. At a scale of 1 the line is 760, which leaves 750 less the dot's size, and
    // that is below the cap of 750.
    const int textWidth = std::min(scaleWidthPx(750), lineWidth() - scaleHeightPx(kAdminTipDotSize) - scaleWidthPx(10));
    QLabel* label = text(value, false, textWidth);
    // Replaces the centring that text() sets, so wrapped rows line up beside the dot. The fixed
    // height stays right, as alignment does not change how the text wraps.
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(label);
    row->addStretch();
    column->addLayout(row);
    column->addSpacing(scaleHeightPx(20));

    auto* pictures = new QHBoxLayout;
    // This stretch and the one after the loop share the free space equally, which centres the
    // pictures. With an empty list the row holds only the stretches.
    pictures->addStretch();
    for (const char* path : images) {
        const QPixmap image = assetImage(QString::fromUtf8(path));
        // An image that could not be loaded is left out, so it adds no empty label to the row and
        // the step still shows its text.
        if (image.isNull()) continue;
        auto* picture = new QLabel;
        // Only the height is given, so pictures of different shapes keep their proportions and
        // line up in one row.
        picture->setPixmap(image.scaledToHeight(scaleHeightPx(150), Qt::SmoothTransformation));
        pictures->addWidget(picture);
    }
    pictures->addStretch();
    column->addLayout(pictures);
    return box;
}

// The size, buttons and frame both tips share; `content` fills them.
DialogModel tipDialogModel(const LanguageState& language, std::function<void()> restart, std::function<void()> close,
                           std::function<QWidget*()> content) {
    std::vector<DialogButtonModel> buttons;
    // Cancel comes first and restart last. The callbacks have the same type, so swapping them,
    // here or in a caller, would compile and quietly exchange what the buttons do.
    buttons.push_back(dialogButton(language.translate("cancel"), theme::kNeutralButton, std::move(close)));
    buttons.push_back(dialogButton(language.translate("gameRestApp"), theme::kAccent, std::move(restart)));

    DialogModel model = dialogModel("", std::move(buttons));
    // The heading is the first line of the content instead, where it scrolls with the rest.
    model.titleShown = false;
    model.width = scaleWidth(800);
    model.topGap = scaleHeight(10);
    model.height = scaleHeight(1010);
    model.buttonGap = scaleHeight(35);
    model.alignment = DialogAlignment::center;
    // Without side insets the content gets the dialog's full 800, which lineWidth relies on when
    // it takes off only the scroll bar's 40.
    model.leftInset = 0;
    model.rightInset = 0;
    model.content = std::move(content);
    return model;
}

std::vector<std::string> translated(const LanguageState& language, std::initializer_list<const char*> keys) {
    std::vector<std::string> out;
    // The results keep the order of the keys, and the builders below pick them by position. A key
    // added or moved in a list shifts the indices used in that builder's callback.
    for (const char* key : keys) out.push_back(language.translate(key));
    return out;
}

// The three illustrated steps after the last divider of a tip.
void addSteps(QVBoxLayout& column, const std::string& first, const std::string& second, const std::string& third) {
    column.addSpacing(scaleHeightPx(10));
    column.addWidget(step(first, {"assets/images/rootSample.png"}));
    column.addSpacing(scaleHeightPx(30));
    column.addWidget(step(second, {"assets/images/rootSample2.png", "assets/images/rootSample4.png"}));
    column.addSpacing(scaleHeightPx(30));
    // The third step has no pictures, so its image row stays empty.
    column.addWidget(step(third, {}));
}

// A tip's column: its bold heading over a divider, then its first paragraph.
QVBoxLayout* tipColumn(QWidget& content, const std::string& heading, const std::string& paragraph) {
    // Passing the widget installs the column as its layout. The widget then owns the column, and
    // the lines added to it become the widget's children, so deleting the content frees them all.
    auto* column = new QVBoxLayout(&content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(text(heading, true));
    column->addWidget(divider());
    column->addWidget(text(paragraph));
    return column;
}

}  // namespace

DialogModel adminTipDialogModel(const LanguageState& language, std::function<void()> restart,
                                std::function<void()> close) {
    // Positions in this list: 0 is the heading, 1 the first paragraph, 2 the second heading, 3 to
    // 6 the paragraphs under it, and 7 to 9 the three steps.
    const auto texts = translated(language, {"windowsSystemPermissionsTip", "windowsSystemPermissionsText1",
                                             "gameAnswerText2", "windowsSystemPermissionsText2_1",
                                             "windowsSystemPermissionsText2_1_2", "windowsSystemPermissionsText2_2",
                                             "windowsSystemPermissionsText2_3", "gameResolventText1",
                                             "gameResolventText2", "gameResolventText3"});
    // The callback holds its own copy of the texts, not a reference to the language, so a model
    // keeps the wording it was built with even if the language changes before its content is made.
    return tipDialogModel(language, std::move(restart), std::move(close), [texts] {
        auto* content = new QWidget;
        content->setObjectName("AdminTip");
        QVBoxLayout* column = tipColumn(*content, texts[0], texts[1]);
        column->addSpacing(scaleHeightPx(10));
        column->addSpacing(scaleHeightPx(30));
        column->addWidget(text(texts[2], true));
        column->addWidget(divider());
        // Covers the four paragraphs at 3, 4, 5 and 6, and the steps continue at 7. A new
        // paragraph key needs both this range and the step indices moved.
        for (std::size_t i = 3; i <= 6; ++i) column->addWidget(text(texts[i]));
        addSteps(*column, texts[7], texts[8], texts[9]);
        return content;
    });
}

DialogModel gameQuestionDialogModel(const LanguageState& language, std::function<void()> restart,
                                    std::function<void()> close) {
    // The shorter list: 0 is the heading, 1 its paragraph, 2 the second heading and 3 to 5 the
    // steps. No paragraphs stand between the second heading and the steps, so addSteps follows its
    // divider directly.
    const auto texts = translated(language, {"gameQuestion", "gameQuestionText", "gameAnswerText2",
                                             "gameResolventText1", "gameResolventText2", "gameResolventText3"});
    return tipDialogModel(language, std::move(restart), std::move(close), [texts] {
        auto* content = new QWidget;
        content->setObjectName("GameQuestion");
        QVBoxLayout* column = tipColumn(*content, texts[0], texts[1]);
        column->addWidget(text(texts[2], true));
        column->addWidget(divider());
        addSteps(*column, texts[3], texts[4], texts[5]);
        return content;
    });
}

}  // namespace luxa::shell
