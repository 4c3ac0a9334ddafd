#pragma once
// What the host starts the application with: everything lives in "data" beside the
// executable.

#include <filesystem>
#include <string>
#include <vector>

namespace luxa::host {

struct EngineProject {
    std::filesystem::path assetDir;     // data/assets
    std::filesystem::path modulePath;   // data/app.so
    std::vector<std::string> arguments; // command-line arguments after the program name, UTF-8

    static EngineProject fromDataDir(const std::filesystem::path& dataDir, std::vector<std::string> arguments) {
        return {dataDir / "assets", dataDir / "app.so", std::move(arguments)};
    }
};

}  // namespace luxa::host
