#pragma once
// What a person meets on a drawn screen, checked on its widgets: every control
// that takes clicks takes them all over itself (nothing lies over it, nothing
// cuts it), no two such controls overlap, no picture is drawn under a control,
// and every text label has room for its text.

#include <QString>
#include <QStringList>

class QWidget;

namespace luxa::test {

// The faults of the screen drawn by `root` (shown), one line each; empty when
// there are none.
QStringList auditLayout(QWidget& root);

}  // namespace luxa::test
