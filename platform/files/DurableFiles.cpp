/*
 * Both kinds of write take one path: bytes go to a second file in the target's folder, that file
 * is flushed and closed, it is renamed over the target, and syncFolder then brings the rename to
 * disk. Staying in one folder keeps the rename within one file system, where it can replace the
 * target in a single step. writeFileAtomically reports failure by exception and copyFileDurably by
 * error code, so the copy catches what FreshFile throws.
 */
#include "files/DurableFiles.h"

#include "files/LocalFiles.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include "posix/FileDescriptor.h"
#endif

namespace luxa::files {
namespace {

namespace fs = std::filesystem;

// Atomic, so setting the hook while another thread writes is no data race. A write loads it once,
// and the null check and the call then use the same pointer.
std::atomic<WriteInterruptHook> interruptHook{nullptr};

// Must be read straight after the failing call, because the next system call, even one made for
// cleanup, may overwrite the code.
std::error_code lastError() {
#ifdef _WIN32
    return {static_cast<int>(GetLastError()), std::system_category()};
#else
    return {errno, std::generic_category()};
#endif
}

[[noreturn]] void failWrite(const fs::path& path, const std::string& what, std::error_code error) {
    throw std::runtime_error("could not write " + path.string() + ": " + what + ": " + error.message());
}

fs::path folderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

#ifdef _WIN32

// Closes a Windows handle once.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Puts the invalid value in place before closing, so after an explicit close the destructor
    // finds nothing left to close. Closing again returns true.
    bool close() {
        if (!valid()) return true;
        return CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0;
    }

private:
    HANDLE handle_;
};

bool writeAll(HANDLE file, std::string_view data) {
    while (!data.empty()) {
        // WriteFile takes its count as a DWORD, so a long view goes out in pieces of at most 1
        // GiB: 2.5 GiB takes pieces of 1, 1 and 0.5 GiB.
        const DWORD chunk = data.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(data.size());
        DWORD written = 0;
        if (!WriteFile(file, data.data(), chunk, &written, nullptr)) return false;
        data.remove_prefix(written);
    }
    return true;
}

// The share mode is 0, so the temporary file can be neither renamed nor removed while this handle
// is open; callers close it first.
Handle openForWriting(const fs::path& path, DWORD disposition) {
    return Handle(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
}

#else

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        // A write may take fewer bytes than offered. If 4 of 10 are taken, the view shrinks to the
        // last 6 and the loop goes round again.
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            // A signal came before any byte was written, so the same view is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

#endif

}  // namespace

void setWriteInterruptHookForTesting(WriteInterruptHook hook) {
    interruptHook.store(hook);
}

std::error_code syncFolder(const fs::path& folder) {
#ifdef _WIN32
    // NTFS journals its folder entries, and Windows has no call that syncs a folder;
    // the renames and copies here use write-through instead (MOVEFILE_WRITE_THROUGH,
    // FlushFileBuffers).
    std::error_code error;
    // is_directory can answer false without setting an error, for instance for a regular file;
    // that case gets its own code.
    if (!fs::is_directory(folder, error) && !error) error = std::make_error_code(std::errc::not_a_directory);
    return error;
#else
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) return lastError();
    if (::fsync(fd.get()) != 0) {
        // Some file systems cannot sync a folder and keep their entries safe without it.
        if (errno == EINVAL || errno == ENOTSUP) return {};
        return lastError();
    }
    return {};
#endif
}

void writeFileAtomically(const fs::path& path, std::string_view content) {
    if (path.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        if (ec) throw std::runtime_error("could not create " + path.parent_path().string() + ": " + ec.message());
    }
    // For "a/b/c.txt" this gives "a/b/c.txt.tmp". Appending to the whole name keeps the extension,
    // so "c.txt" and "c.json" do not share a temporary file.
    fs::path temp = path;
    temp += ".tmp";
    // The split exists for the hook: 5 bytes go out as 2 and 3, with the hook between. Empty
    // content gives two empty halves, and an empty file is renamed into place.
    const auto half = content.size() / 2;

#ifdef _WIN32
    Handle file = openForWriting(temp, CREATE_ALWAYS);
    if (!file.valid()) failWrite(path, "open " + temp.filename().string(), lastError());
    try {
        if (!writeAll(file.get(), content.substr(0, half))) failWrite(path, "write", lastError());
        if (auto hook = interruptHook.load()) hook(temp);
        if (!writeAll(file.get(), content.substr(half))) failWrite(path, "write", lastError());
        if (!FlushFileBuffers(file.get())) failWrite(path, "sync", lastError());
        if (!file.close()) failWrite(path, "close", lastError());
        if (!MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            failWrite(path, "rename", lastError());
        }
    } catch (...) {
        // The handle may still be open if the failure came before the close above, and Windows
        // would then refuse the removal.
        file.close();
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw;
    }
#else
    // A leftover temporary file goes first; one created afresh (O_EXCL, never
    // through a link) cannot be a link planted to write somewhere else.
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT) failWrite(path, "remove " + temp.filename().string(), lastError());
    FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd.valid()) failWrite(path, "open " + temp.filename().string(), lastError());
    try {
        if (!writeAll(fd.get(), content.substr(0, half))) failWrite(path, "write", lastError());
        if (auto hook = interruptHook.load()) hook(temp);
        if (!writeAll(fd.get(), content.substr(half))) failWrite(path, "write", lastError());
        if (::fsync(fd.get()) != 0) failWrite(path, "sync", lastError());
        // Closed by hand because a close can report a late write error, which must stop the
        // rename. release() comes first so that the descriptor is not closed a second time.
        if (::close(fd.release()) != 0) failWrite(path, "close", lastError());
        if (std::rename(temp.c_str(), path.c_str()) != 0) failWrite(path, "rename", lastError());
    } catch (...) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw;
    }
#endif
    // The new content is in place; without this a power cut could still undo the rename.
    if (const auto error = syncFolder(folderOf(path))) failWrite(path, "sync folder", error);
}

std::error_code copyFileDurably(const fs::path& from, const fs::path& to) {
    // Copied in pieces (a file kept aside for its size may be far larger than
    // memory should hold) into a fresh file renamed over `to`: neither end goes
    // through a link, and a copy cut short never stands at `to`.
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(from, error))) {
        // A link or a folder is found without an error, so it gets invalid_argument.
        return error ? error : std::make_error_code(std::errc::invalid_argument);
    }
    std::ifstream source(from, std::ios::binary);
    if (!source) return std::make_error_code(std::errc::io_error);
    try {
        FreshFile copy(to);
        std::string piece(std::size_t{1} << 20, '\0');
        bool written = true;
        while (written && source) {
            // The last, short read sets the stream's fail state but still delivers bytes, so
            // gcount decides what is written. 2.5 MiB gives pieces of 1, 1 and 0.5 MiB; an empty
            // source writes nothing.
            source.read(piece.data(), static_cast<std::streamsize>(piece.size()));
            const auto got = source.gcount();
            if (got > 0) written = copy.write(std::string_view(piece.data(), static_cast<std::size_t>(got)));
        }
        error = copy.close();
        // Reaching the end also sets the fail bit, so only bad() tells a real read error from a
        // finished copy.
        if (!error && (!written || source.bad())) error = std::make_error_code(std::errc::io_error);
        if (!error) fs::rename(copy.path(), to, error);
        if (error) {
            std::error_code ignored;
            fs::remove(copy.path(), ignored);
            return error;
        }
    } catch (const std::exception&) {
        return std::make_error_code(std::errc::io_error);
    }
    return syncFolder(folderOf(to));
}

}  // namespace luxa::files
