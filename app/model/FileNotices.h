#pragma once
// Problems with the user's files that the user must hear of, not only the error
// log: a file that cannot be read (and is therefore never written over), and a
// save that did not reach the disk.
//
// Any thread may notice a problem; the listener (the window's, installed once it
// can show a notice) gets it on the noticing thread and must hand it over to its
// own. Problems noticed before there is a listener wait for it, a few at most.

#include <functional>
#include <string>

namespace luxa::model {

enum class FileProblem {
    Unreadable,  // the file is there but cannot be read: changes stay in memory only
    NotSaved,    // a write failed: the file keeps what it held
    Damaged,     // the file could not be used as it stands: it is kept aside (.bak), defaults are used
};

struct FileNotice {
    FileProblem problem;
    std::string fileName;  // the file's name, without its folder
    std::string reason;    // the system's reason, in English
};

using FileNoticeListener = std::function<void(const FileNotice&)>;

// Passes the notice to the listener, or keeps it for the next one. Never throws.
void noticeFileProblem(FileNotice notice) noexcept;
// Replaces the listener (empty: none); the notices kept so far go to it at once.
void setFileNoticeListener(FileNoticeListener listener);

}  // namespace luxa::model
