/*
 * Measures a live widget tree and describes in text each place where a control cannot be clicked
 * or a label cannot be read in full. auditLayout() first narrows its scope to an open dialog, if
 * there is one, and collects the clickable widgets together with the rectangles they really show.
 * It then checks those for clicks that go elsewhere, for overlaps and for covered picture drawing,
 * and finally measures the labels. Rectangles are kept in the coordinates of `root` so that
 * widgets from different parents can be compared. The widgets have to be shown and laid out before
 * the call.
 */
#include "LayoutAudit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "pages/modes/ModeIllustrationView.h"
#include "shell/dialogs/DialogOverlay.h"

namespace luxa::test {

namespace {

// Pixels a label may lack, for rounding between layout and text measuring.
constexpr int kSlack = 1;
// Pixels of a picture's drawing a control may cover: a few at an anti-aliased edge.
constexpr int kInkAllowance = 12;

// Names a widget for a fault line: its object name or else up to 40 characters of its text in
// quotes, followed by the nearest ancestor that has an object name.
QString describe(const QWidget* w) {
    QString name = w->objectName();
    if (name.isEmpty()) {
        if (const auto* label = qobject_cast<const QLabel*>(w)) name = '"' + label->text().left(40) + '"';
        if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            if (!button->text().isEmpty()) name = '"' + button->text().left(40) + '"';
        }
    }
    QString chain;
    for (const QWidget* p = w->parentWidget(); p != nullptr && chain.size() < 120; p = p->parentWidget()) {
        if (!p->objectName().isEmpty()) {
            chain = p->objectName();
            break;
        }
    }
    return QStringLiteral("%1 %2 (in %3)").arg(w->metaObject()->className(), name, chain);
}

QString rectText(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

bool isScrollViewport(const QWidget* w) {
    // The viewport is a direct child of its scroll area, so looking at the parent is enough.
    const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
    return area != nullptr && area->viewport() == w;
}

bool takesClicks(const QWidget* w) {
    // Mouse events pass through such a widget to what lies beneath, so even a button with this
    // attribute is no control.
    if (w->testAttribute(Qt::WA_TransparentForMouseEvents)) return false;
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
        qobject_cast<const QComboBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
        qobject_cast<const QAbstractSpinBox*>(w)) {
        return true;
    }
    // The custom controls mark themselves with the hand pointer.
    return w->testAttribute(Qt::WA_SetCursor) && w->cursor().shape() == Qt::PointingHandCursor;
}

// `w`'s rectangle in `root`, cut by the scroll viewports around it (scrolled
// content may leave the view), and whether any other ancestor cuts it.
struct Placement {
    QRect shown;
    bool cutByParent = false;
};

Placement placementOf(const QWidget* w, const QWidget& root) {
    Placement placement;
    const QRect whole(w->mapTo(&root, QPoint(0, 0)), w->size());
    placement.shown = whole;
    // Works outwards, so each ancestor is compared with what the inner ones left. A control at x
    // 90, 30 wide, in a plain parent 100 wide keeps 10 pixels and is marked as cut; in a viewport
    // of that width it keeps the same 10 without the mark. Once nothing is left, contains() is
    // false and further plain ancestors set the mark too, so callers look for an empty `shown`
    // first.
    for (const QWidget* a = w->parentWidget(); a != nullptr; a = a->parentWidget()) {
        const QRect box(a->mapTo(&root, QPoint(0, 0)), a->size());
        if (isScrollViewport(a)) {
            placement.shown &= box;
        } else if (!box.contains(placement.shown)) {
            placement.cutByParent = true;
            placement.shown &= box;
        }
        if (a == &root) break;
    }
    return placement;
}

// A page drawn over another (an editor opened over its list) hides what lies
// beneath it from a person: `w` is covered when a later, opaque sibling of it
// or of one of its ancestors lies over all of it.
bool coveredByOpaqueLayer(const QWidget* w, const QWidget& root) {
    // Starts in the coordinates of `w` and moves up one parent per turn, which keeps it comparable
    // with the geometry() of the siblings at that level.
    QRect area(QPoint(0, 0), w->size());
    for (const QWidget* a = w; a != &root && a->parentWidget() != nullptr; a = a->parentWidget()) {
        // Only the part its parent shows can be covered.
        area = area.translated(a->pos()) & QRect(QPoint(0, 0), a->parentWidget()->size());
        // Qt keeps children in stacking order, the topmost last, so only those after `a` in the
        // list can lie over it.
        const QObjectList& siblings = a->parentWidget()->children();
        bool above = false;
        for (const QObject* o : siblings) {
            if (o == a) {
                above = true;
                continue;
            }
            const auto* s = qobject_cast<const QWidget*>(o);
            if (!above || s == nullptr || s->isWindow() || !s->isVisible()) continue;
            // A sibling that does not fill its background may let the widget show through, so it
            // does not count as a cover; nor does one that hides only part of the area.
            if (s->autoFillBackground() && s->geometry().contains(area)) return true;
        }
    }
    return false;
}

bool isShown(const QWidget* w, const QWidget& root) {
    // Visibility is asked relative to `root`, so it does not depend on whether the window around
    // it is shown.
    return w == &root || (w->isVisibleTo(&root) && !coveredByOpaqueLayer(w, root));
}

// isEnabled() is also false when an ancestor is disabled.
bool enabledInside(const QWidget* w) { return w->isEnabled(); }

// The points a pointer aims at: the centre and 3 px in from each corner.
std::vector<QPoint> aimPoints(const QRect& r) {
    // Small controls get a smaller inset so that the points stay inside: one 4 wide and 20 high
    // uses 2 instead of 3.
    const int inset = std::min({3, r.width() / 2, r.height() / 2});
    return {r.center(), r.topLeft() + QPoint(inset, inset), QPoint(r.right() - inset, r.top() + inset),
            QPoint(r.left() + inset, r.bottom() - inset), r.bottomRight() - QPoint(inset, inset)};
}

// The pixels of `picture` that show its drawing: those that differ from what
// lies beneath it by more than a faint noise.
QImage inkOf(QWidget* picture) {
    QImage image(picture->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Leaving out DrawWindowBackground keeps pixels the picture does not paint transparent, so
    // inkInside() can tell them from the drawing.
    picture->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

int inkInside(const QImage& ink, const QRect& area, QRgb background) {
    int count = 0;
    // Clipping to the image keeps the scan line access in bounds; without a common part the loops
    // do not run.
    const QRect r = area & ink.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(ink.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = line[x];
            // Pixels less than about a quarter opaque are too faint to count as drawing.
            if (qAlpha(p) < 64) continue;
            const int d = std::max({std::abs(qRed(p) - qRed(background)), std::abs(qGreen(p) - qGreen(background)),
                                    std::abs(qBlue(p) - qBlue(background))});
            // The channel that differs most decides: on a background of 240,240,240 a pixel of
            // 240,200,240 differs by 40 and is not counted, while 240,199,240 is.
            if (d > 40) ++count;
        }
    }
    return count;
}

// The room the label's text needs at the label's width.
QSize neededSize(const QLabel* label) {
    const QRect box = label->contentsRect();
    // A negative indent leaves the choice to Qt; it is counted as none here.
    const int indent = label->indent() > 0 ? label->indent() : 0;
    // The margin lies on both sides but the indent on one: margin 4 and indent 6 take 14 pixels.
    const int margin = 2 * label->margin() + indent;
    if (label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text())) {
        // Font metrics would measure the tags as text, so rich text is laid out as a document,
        // without the document's own default margin.
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        doc.setDocumentMargin(0);
        doc.setHtml(label->text());
        if (label->wordWrap()) doc.setTextWidth(box.width() - margin);
        return QSize(static_cast<int>(doc.idealWidth()) + margin, static_cast<int>(doc.size().height()) + margin);
    }
    const QFontMetrics metrics(label->font());
    const int flags = label->wordWrap() ? int(Qt::TextWordWrap) : 0;
    // A wrapping label is measured at the width it has, so lack of room shows up as extra height.
    // Other labels get a width no text should reach, so lack of room shows up as extra width.
    const QRect text = metrics.boundingRect(QRect(0, 0, label->wordWrap() ? box.width() - margin : 100000, 100000),
                                            flags | int(label->alignment()), label->text());
    return QSize(text.width() + margin, text.height() + margin);
}

}  // namespace

QStringList auditLayout(QWidget& root) {
    QStringList faults;
    // An open dialog covers the window: only what it shows can be reached.
    QWidget* scope = &root;
    // (The views below carry no meta-object of their own: found by their C++ type.)
    for (QWidget* w : root.findChildren<QWidget*>()) {
        auto* overlay = dynamic_cast<shell::DialogOverlay*>(w);
        // An overlay without a dialog leaves the scope as it was; if several have one, the last
        // found is used.
        if (overlay != nullptr && isShown(overlay, root) && overlay->dialogCount() > 0) scope = overlay;
    }

    std::vector<QWidget*> controls;
    for (QWidget* w : scope->findChildren<QWidget*>()) {
        if (!isShown(w, root) || !enabledInside(w) || !takesClicks(w)) continue;
        controls.push_back(w);
    }
    std::vector<QRect> shownRects;
    for (QWidget* control : controls) {
        const Placement placement = placementOf(control, root);
        // Stored before the empty check so that shownRects[i] belongs to controls[i] in the passes
        // below.
        shownRects.push_back(placement.shown);
        if (placement.shown.isEmpty()) continue;  // scrolled out of view
        if (placement.cutByParent) {
            faults << QStringLiteral("control %1 at %2 is cut by its container").arg(describe(control), rectText(QRect(control->mapTo(&root, QPoint()), control->size())));
        }
        for (const QPoint& point : aimPoints(placement.shown)) {
            QWidget* hit = root.childAt(point);
            // childAt() gives the innermost widget, so a hit on a child of the control, such as a
            // label inside it, counts as reaching the control.
            if (hit == control || (hit != nullptr && control->isAncestorOf(hit))) continue;
            faults << QStringLiteral("control %1 at %2: a click at %3,%4 reaches %5")
                          .arg(describe(control), rectText(placement.shown))
                          .arg(point.x())
                          .arg(point.y())
                          .arg(hit != nullptr ? describe(hit) : QStringLiteral("nothing"));
            // One unreachable point is enough; the others would mostly repeat the same fault.
            break;
        }
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            // A control inside another overlaps it by design.
            if (controls[i]->isAncestorOf(controls[j]) || controls[j]->isAncestorOf(controls[i])) continue;
            const QRect both = shownRects[i] & shownRects[j];
            // Controls that merely touch share no pixel: columns 0 to 9 and 10 to 19 have an empty
            // intersection.
            if (both.isEmpty()) continue;
            faults << QStringLiteral("controls %1 and %2 overlap at %3")
                          .arg(describe(controls[i]), describe(controls[j]), rectText(both));
        }
    }

    for (QWidget* w : scope->findChildren<QWidget*>()) {
        auto* picture = dynamic_cast<pages::ModeIllustrationView*>(w);
        if (picture == nullptr || !isShown(picture, root)) continue;
        const QImage ink = inkOf(picture);
        // The window's background colour stands for what lies beneath the picture, so parts drawn
        // in nearly that colour are not counted as drawing.
        const QRgb background = picture->window()->palette().color(QPalette::Window).rgb();
        for (std::size_t i = 0; i < controls.size(); ++i) {
            // A clickable container lies behind the picture it holds, not over it.
            if (controls[i]->isAncestorOf(picture)) continue;
            // The ink image starts at the picture's own corner: a control at 120,80 over a picture
            // at 100,50 is looked up at 20,30.
            const QRect area(picture->mapFrom(&root, shownRects[i].topLeft()), shownRects[i].size());
            const int covered = inkInside(ink, area, background);
            if (covered > kInkAllowance) {
                faults << QStringLiteral("control %1 at %2 covers %3 pixels of the picture")
                              .arg(describe(controls[i]), rectText(shownRects[i]))
                              .arg(covered);
            }
        }
    }

    for (QLabel* label : scope->findChildren<QLabel*>()) {
        if (!isShown(label, root) || label->text().isEmpty()) continue;
        const Placement placement = placementOf(label, root);
        if (placement.shown.isEmpty()) continue;
        const QSize needed = neededSize(label);
        const QSize box = label->size();
        // A label 100 wide passes when its text needs 101 and is reported at 102. The whole size
        // is compared, not the shown part, so scrolling does not cause a fault.
        if (needed.width() > box.width() + kSlack || needed.height() > box.height() + kSlack) {
            faults << QStringLiteral("label %1 needs %2x%3, has %4x%5")
                          .arg(describe(label))
                          .arg(needed.width())
                          .arg(needed.height())
                          .arg(box.width())
                          .arg(box.height());
        } else if (placement.cutByParent) {
            // Reached only when the label itself is large enough, so a label gets one fault line
            // at most.
            faults << QStringLiteral("label %1 at %2 is cut by its container")
                          .arg(describe(label), rectText(QRect(label->mapTo(&root, QPoint()), label->size())));
        }
    }
    return faults;
}

}  // namespace luxa::test
