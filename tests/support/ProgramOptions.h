#pragma once
// How the tests start the real LUXA: on a private X server, with a runtime folder
// of its own (the single-instance lock lives there) and the work folder as its
// current folder, so that nothing of the machine's session is touched.

#include <filesystem>
#include <string>

#include "ChildProcess.h"

namespace luxa::test {

// Creates `work`/runtime (owner only) and gives the options for a program on X
// display `display` (the xcb platform, that runtime folder), run in `work`, its
// stderr written to `errFile`. Callers add their own variables to `environment`.
inline ChildProcess::Options programOptions(const std::string& display, const std::filesystem::path& work,
                                            const std::filesystem::path& errFile) {
    std::filesystem::create_directory(work / "runtime");
    std::filesystem::permissions(work / "runtime", std::filesystem::perms::owner_all);
    ChildProcess::Options options;
    options.environment = {
        {"DISPLAY", display}, {"QT_QPA_PLATFORM", "xcb"}, {"XDG_RUNTIME_DIR", (work / "runtime").string()}};
    options.workingDir = work;
    options.stderrFile = errFile;
    return options;
}

}  // namespace luxa::test
