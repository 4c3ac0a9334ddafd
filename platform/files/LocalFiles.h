#pragma once
// Reads, appends and creations of files that never go through a symbolic
// link: a link left in the user folder (dangling, or pointing out of it) must
// not make the program read, create or grow a file somewhere else. Every file
// the program writes goes through here or through DurableFiles.h.
//
// The one exception is the program's own folder: it is only read, and a
// packaged or linked install makes its files links, so its reads follow them.

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace luxa::files {

// Whether a read follows a link at the path.
enum class Links {
    Refused,   // the user's files: a link there is an error
    Followed,  // the program's own files, which are only read
};

// The whole content of the regular file at `path`. Throws std::runtime_error
// naming the file and the reason when it cannot be read: missing, a link (unless
// `links` follows it to a regular file), a folder or anything else but a regular
// file, or no permission.
std::string readRegularFile(const std::filesystem::path& path, Links links = Links::Refused);

// Appends `content` to `path`, creating the file (rw-r--r--) when nothing is
// there. A link at `path` is refused (an error), never followed.
std::error_code appendToFile(const std::filesystem::path& path, std::string_view content);

// Creates an empty file at `path` when nothing is there; a link there, even a
// dangling one, counts as something and is left alone. No error when the
// path is taken.
std::error_code createFileIfMissing(const std::filesystem::path& path);

// A file made afresh under a name nobody had: "<base>" followed by a random
// suffix, created exclusively (never through a link, never an existing file)
// and written in pieces, e.g. a download. The caller renames it into place once
// it is whole, or removes it; the object only closes it.
class FreshFile {
public:
    // Creates the file beside `base` (rw-r--r--); throws std::runtime_error with
    // the reason when it cannot.
    explicit FreshFile(const std::filesystem::path& base);
    ~FreshFile();
    FreshFile(const FreshFile&) = delete;
    FreshFile& operator=(const FreshFile&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Appends `bytes`; false once any write has failed.
    bool write(std::string_view bytes);
    // Flushes the content to disk and closes the file; the first error of the
    // writes or the close. Later calls return the same.
    std::error_code close();

private:
    std::filesystem::path path_;
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
    std::error_code error_;
};

}  // namespace luxa::files
