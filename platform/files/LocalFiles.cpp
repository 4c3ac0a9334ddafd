#include "files/LocalFiles.h"

#include <cerrno>
#include <stdexcept>

#ifdef _WIN32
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

}  // namespace

#ifdef _WIN32

std::string readRegularFile(const fs::path& path) {
    std::error_code ec;
    const auto status = fs::symlink_status(path, ec);
    if (ec) failRead(path, ec.message());
    if (!fs::is_regular_file(status)) failRead(path, "not a regular file");
    std::ifstream in(path, std::ios::binary);
    if (!in) failRead(path, "cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) failRead(path, "read error");
    return std::move(text).str();
}

std::error_code appendToFile(const fs::path& path, std::string_view content) {
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(path, ec))) return std::make_error_code(std::errc::too_many_symbolic_link_levels);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.flush();
    if (!out) return std::make_error_code(std::errc::io_error);
    return {};
}

std::error_code createFileIfMissing(const fs::path& path) {
    std::error_code ec;
    const auto status = fs::symlink_status(path, ec);
    if (fs::exists(status) || fs::is_symlink(status)) return {};
    std::ofstream create(path, std::ios::binary | std::ios::app);
    if (!create) return std::make_error_code(std::errc::permission_denied);
    return {};
}

#else

std::string readRegularFile(const fs::path& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) {
        if (errno == ELOOP) failRead(path, "it is a symbolic link");
        failRead(path, std::generic_category().message(errno));
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) failRead(path, std::generic_category().message(errno));
    if (S_ISDIR(info.st_mode)) failRead(path, "it is a folder");
    if (!S_ISREG(info.st_mode)) failRead(path, "it is not a regular file");
    std::string text;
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
    if (::close(fd.release()) != 0) return {errno, std::generic_category()};
    return {};
}

std::error_code createFileIfMissing(const fs::path& path) {
    // O_EXCL fails on any entry at the path, a dangling link included.
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd.valid()) {
        if (errno == EEXIST) return {};
        return {errno, std::generic_category()};
    }
    return {};
}

#endif

}  // namespace luxa::files
