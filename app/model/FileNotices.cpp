#include "model/FileNotices.h"

#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace luxa::model {
namespace {

// The start notices nothing more than a handful of files.
constexpr std::size_t kMaxWaitingNotices = 16;

struct NoticeBoard {
    std::mutex mutex;
    FileNoticeListener listener;
    std::deque<FileNotice> waiting;
};

// Never destroyed: the file writer's thread may notice while the process exits.
NoticeBoard& board() {
    static auto* instance = new NoticeBoard;
    return *instance;
}

}  // namespace

void noticeFileProblem(FileNotice notice) noexcept {
    try {
        FileNoticeListener listener;
        {
            std::lock_guard lock(board().mutex);
            if (!board().listener) {
                if (board().waiting.size() < kMaxWaitingNotices) board().waiting.push_back(std::move(notice));
                return;
            }
            listener = board().listener;
        }
        listener(notice);
    } catch (...) {
        // The error log has the problem already; the notice is a courtesy.
    }
}

void setFileNoticeListener(FileNoticeListener listener) {
    std::deque<FileNotice> waiting;
    {
        std::lock_guard lock(board().mutex);
        board().listener = listener;
        if (listener) waiting.swap(board().waiting);
    }
    for (const auto& notice : waiting) listener(notice);
}

}  // namespace luxa::model
