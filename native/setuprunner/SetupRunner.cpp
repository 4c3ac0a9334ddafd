// setuprunner: starts an installer the application has already verified.
//
// The installer runs as a process of its own, started directly (no shell, so
// nothing in the path is ever interpreted), with the caller's environment and
// open descriptors that are not close-on-exec: the application may hand over
// the verified bytes as "/proc/self/fd/<n>". The child is not waited for; the
// application closes right after a successful start.

#include <spawn.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdint>

extern char** environ;

#define SETUPRUNNER_EXPORT extern "C" __attribute__((visibility("default")))

// `path`: the installer's full path, NUL-terminated UTF-8, owned by the caller.
// Returns the started process's id, or a negative errno value when it could not
// be started (-EINVAL for a missing or empty path).
SETUPRUNNER_EXPORT std::int32_t installExe(const char* path) {
    if (path == nullptr || *path == '\0') return -EINVAL;
    char* argv[] = {const_cast<char*>(path), nullptr};
    pid_t pid = -1;
    const int error = posix_spawn(&pid, path, nullptr, nullptr, argv, environ);
    if (error != 0) return -error;
    return static_cast<std::int32_t>(pid);
}
