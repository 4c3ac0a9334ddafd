/*
 * Creating an entry needs write and search permission; any error counts as no.
 */
#include "posix/WriteAccess.h"

#include <fcntl.h>
#include <unistd.h>

namespace luxa::posix {

bool canWriteInto(const std::filesystem::path& folder) {
    return faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

}  // namespace luxa::posix
