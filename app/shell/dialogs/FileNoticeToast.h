#pragma once
// The user's file notices (model/FileNotices.h) as toasts in the window: a
// file that cannot be read, a save that did not reach the disk.

#include <string>

#include "model/FileNotices.h"

class QWidget;

namespace luxa::shell {

class LanguageState;

// "<translated problem>: <file name>".
std::string fileNoticeText(const model::FileNotice& notice, const LanguageState& language);

// From now on every file notice shows as a toast over `window`'s window,
// worded in `language` (which must outlive the window); notices from other
// threads are handed to the window's thread first. Notices that came before
// show at once.
void showFileNoticesOver(QWidget& window, const LanguageState& language);

}  // namespace luxa::shell
