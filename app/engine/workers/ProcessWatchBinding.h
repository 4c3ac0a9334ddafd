#pragma once
// One thread's view of `procwatch`: which of a list of executables are running.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/workers/OutsideLibraries.h"

namespace luxa::engine {

// The names joined by the two-character separator of two backslashes.
std::string joinExeNames(const std::vector<std::string>& names);
// The library's answer split at single backslashes, after one trailing
// backslash is dropped. An empty text gives one empty part.
std::vector<std::string> splitExeNames(std::string_view answer);
bool isValidUtf8(std::string_view text);

class ProcessWatchBinding {
public:
    using Opener = std::function<std::unique_ptr<ProcessLibrary>()>;

    explicit ProcessWatchBinding(Opener opener = {});

    // The requested names that belong to running processes, spelled as
    // requested. Throws on a missing library or export, a null answer or an
    // answer that is not UTF-8. The request buffer and the answer are both freed
    // here.
    std::vector<std::string> findRunningExes(const std::vector<std::string>& names);

private:
    ProcessLibrary& library();

    Opener opener_;
    std::unique_ptr<ProcessLibrary> library_;
};

}  // namespace luxa::engine
