#pragma once
// File writes that survive a crash or a power cut.
//
// writeFileAtomically writes the content to "<name>.tmp" beside the file, flushes
// it to disk and renames it over the file, so a crash at any moment leaves either
// the old or the new content, never a mix or a truncated file. A rename lives in
// the folder, not in the file: until the folder itself reaches the disk, a power
// cut can bring back the old name (or no file at all), so the folder is synced
// after the rename too. copyFileDurably does the same for a copy.
//
// The rename replaces whatever entry is at the path, a symbolic link included:
// a write never goes through a link to its target. A copy reads its source
// the same way (LocalFiles.h): a link there is refused.

#include <filesystem>
#include <string_view>
#include <system_error>

namespace luxa::files {

// Writes `content` over `path` through a temporary file and a rename, creating
// missing parent folders. Throws std::runtime_error (with the reason) on failure;
// the old file is then left as it was.
void writeFileAtomically(const std::filesystem::path& path, std::string_view content);

// Copies `from` over `to` as writeFileAtomically writes it. Returns an error
// when `from` cannot be read (a link there included) or `to` not written; `to`
// is then left as it was.
std::error_code copyFileDurably(const std::filesystem::path& from, const std::filesystem::path& to);

// Brings the entries of `folder` (creations, renames, removals) to the disk.
std::error_code syncFolder(const std::filesystem::path& folder);

// Test seam: called by writeFileAtomically after half of the content has been
// written to the temporary file, before the rest and the rename. Tests use it to
// interrupt a write (by throwing, or by ending a child process). Null: no hook.
using WriteInterruptHook = void (*)(const std::filesystem::path& tempPath);
void setWriteInterruptHookForTesting(WriteInterruptHook hook);

}  // namespace luxa::files
