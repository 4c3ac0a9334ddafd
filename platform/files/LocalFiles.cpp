/*
 * Each operation exists twice, once for Windows and once for POSIX, with the same contract. The
 * POSIX side leaves the link check to the open call itself (O_NOFOLLOW, O_EXCL) and then examines
 * the open descriptor, so the file checked is the file used. FreshFile keeps its first error in
 * error_: write stops at it, and close returns it after flushing and closing. Reading and creating
 * a FreshFile throw; the other operations return error codes.
 */
#include "files/LocalFiles.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <utility>

#ifdef _WIN32
#include <windows.h>

#include <fstream>
#include <sstream>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "posix/FileDescriptor.h"
#endif

namespace luxa::files {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void failRead(const fs::path& path, const std::string& why) {
    throw std::runtime_error("could not read " + path.string() + ": " + why);
}

// Tries for a name nobody has before giving up (another writer taking every one
// is not a race anyone wins by chance).
constexpr int kFreshNameTries = 64;

// The generator is per thread, so it needs no lock. A dot, 16 hex digits and the terminator take
// 18 of the 24 bytes, and the zero padding gives every suffix the same length.
fs::path freshName(const fs::path& base) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%016llx", static_cast<unsigned long long>(random()));
    fs::path name = base;
    name += suffix;
    return name;
}

[[noreturn]] void failCreate(const fs::path& base, std::error_code error) {
    throw std::runtime_error("could not create a file beside " + base.string() + ": " + error.message());
}

}  // namespace

#ifdef _WIN32

std::string readRegularFile(const fs::path& path, Links links) {
    std::error_code ec;
    // symlink_status describes the link itself, which then fails the regular file test below;
    // status describes the file it leads to.
    const auto status = links == Links::Followed ? fs::status(path, ec) : fs::symlink_status(path, ec);
    if (ec) failRead(path, ec.message());
    if (!fs::is_regular_file(status)) failRead(path, "not a regular file");
    std::ifstream in(path, std::ios::binary);
    if (!in) failRead(path, "cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file makes the insertion above set the fail bit on `text`, not on `in`. Testing
    // bad() on the source therefore lets an empty file through as an empty string.
    if (in.bad()) failRead(path, "read error");
    return std::move(text).str();
}

std::error_code appendToFile(const fs::path& path, std::string_view content) {
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(path, ec))) return std::make_error_code(std::errc::too_many_symbolic_link_levels);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.flush();
    // One test covers the open, the write and the flush, since a stream that has failed once stays
    // failed and ignores later output.
    if (!out) return std::make_error_code(std::errc::io_error);
    return {};
}

std::error_code createFileIfMissing(const fs::path& path) {
    std::error_code ec;
    const auto status = fs::symlink_status(path, ec);
    if (fs::exists(status) || fs::is_symlink(status)) return {};
    // Append mode does not truncate, so content put there by someone else since the check above
    // survives.
    std::ofstream create(path, std::ios::binary | std::ios::app);
    if (!create) return std::make_error_code(std::errc::permission_denied);
    return {};
}

FreshFile::FreshFile(const fs::path& base) {
    for (int attempt = 0; attempt < kFreshNameTries; ++attempt) {
        fs::path name = freshName(base);
        // CREATE_NEW fails on any entry at the name, a link included.
        const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            handle_ = file;
            path_ = std::move(name);
            return;
        }
        const DWORD code = GetLastError();
        // Only a taken name is worth another try. Errors such as a missing folder or no permission
        // would meet every name alike, so they end the loop at once.
        if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) {
            failCreate(base, {static_cast<int>(code), std::system_category()});
        }
    }
    failCreate(base, std::make_error_code(std::errc::file_exists));
}

FreshFile::~FreshFile() { close(); }

bool FreshFile::write(std::string_view bytes) {
    // After a failure nothing more is written, so later pieces cannot land behind a gap.
    if (error_ || handle_ == nullptr) return false;
    while (!bytes.empty()) {
        // The same 1 GiB limit per call as in DurableFiles.cpp, because the count is a DWORD.
        const DWORD chunk = bytes.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!WriteFile(static_cast<HANDLE>(handle_), bytes.data(), chunk, &written, nullptr)) {
            error_ = {static_cast<int>(GetLastError()), std::system_category()};
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

std::error_code FreshFile::close() {
    if (handle_ == nullptr) return error_;
    const HANDLE file = static_cast<HANDLE>(handle_);
    // Cleared before the calls below, so the destructor's close() after an explicit one returns
    // early.
    handle_ = nullptr;
    // A failed flush does not skip the close, and an earlier write error is kept over both.
    if (!FlushFileBuffers(file) && !error_) error_ = {static_cast<int>(GetLastError()), std::system_category()};
    if (!CloseHandle(file) && !error_) error_ = {static_cast<int>(GetLastError()), std::system_category()};
    return error_;
}

#else

std::string readRegularFile(const fs::path& path, Links links) {
    const int noFollow = links == Links::Followed ? 0 : O_NOFOLLOW;
    // O_NONBLOCK keeps the open from waiting when a FIFO with no writer is at the path; the type
    // check below then refuses it. Reads of a regular file are unaffected.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | noFollow | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) {
        if (errno == ELOOP) failRead(path, "it is a symbolic link");
        failRead(path, std::generic_category().message(errno));
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) failRead(path, std::generic_category().message(errno));
    if (S_ISDIR(info.st_mode)) failRead(path, "it is a folder");
    if (!S_ISREG(info.st_mode)) failRead(path, "it is not a regular file");
    std::string text;
    // The size only saves reallocations. The loop reads until read returns 0, so a file that has
    // grown since, or one that reports size 0, is still read to its end.
    if (info.st_size > 0) text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            failRead(path, std::generic_category().message(errno));
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

std::error_code appendToFile(const fs::path& path, std::string_view content) {
    // With O_NONBLOCK a FIFO that has no reader fails here instead of blocking. O_APPEND places
    // each write at the current end of the file, even when another process appends as well.
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644));
    if (!fd.valid()) return {errno, std::generic_category()};
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return {errno, std::generic_category()};
    if (!S_ISREG(info.st_mode)) return std::make_error_code(std::errc::not_supported);
    while (!content.empty()) {
        const ssize_t n = ::write(fd.get(), content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return {errno, std::generic_category()};
        }
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    // Closed by hand so that an error reported only at close reaches the caller.
    if (::close(fd.release()) != 0) return {errno, std::generic_category()};
    return {};
}

std::error_code createFileIfMissing(const fs::path& path) {
    // O_EXCL fails on any entry at the path, a dangling link included.
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd.valid()) {
        // The kernel checks and creates in one step, so of two processes racing here one creates
        // the file and the other ends up in this branch, also without an error.
        if (errno == EEXIST) return {};
        return {errno, std::generic_category()};
    }
    return {};
}

FreshFile::FreshFile(const fs::path& base) {
    for (int attempt = 0; attempt < kFreshNameTries; ++attempt) {
        fs::path name = freshName(base);
        // O_EXCL fails on any entry at the name, a link (even a dangling one) included.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // The members are set only once the file exists. If the constructor throws, no file of
        // this object is left behind.
        if (fd >= 0) {
            fd_ = fd;
            path_ = std::move(name);
            return;
        }
        // Only a name collision leads to another name; after 64 collisions the loop ends and
        // file_exists is reported.
        if (errno != EEXIST) failCreate(base, {errno, std::generic_category()});
    }
    failCreate(base, std::make_error_code(std::errc::file_exists));
}

FreshFile::~FreshFile() { close(); }

bool FreshFile::write(std::string_view bytes) {
    // Also false after close(), when fd_ is -1, even if no error occurred.
    if (error_ || fd_ < 0) return false;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            error_ = {errno, std::generic_category()};
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::error_code FreshFile::close() {
    if (fd_ < 0) return error_;
    const int fd = std::exchange(fd_, -1);
    // The descriptor is closed even if fsync fails, and error_ keeps the earliest failure: a write
    // error wins over fsync, and fsync over close.
    if (::fsync(fd) != 0 && !error_) error_ = {errno, std::generic_category()};
    if (::close(fd) != 0 && !error_) error_ = {errno, std::generic_category()};
    return error_;
}

#endif

}  // namespace luxa::files
