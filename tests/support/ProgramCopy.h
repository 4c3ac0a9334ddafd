#pragma once
// A folder with the real program whose shipped files a test may change: the
// executable is copied (it finds its data beside itself), its libraries and data
// are linked, except the shipped configuration files. Those are copied into
// "package" in the folder and put into data/assets/config either as copies or,
// as packaged and linked installs make them, as links to the package's files.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "ChildProcess.h"

namespace luxa::test {

enum class ShippedFiles { copied, linked };

// Makes the folder `to` from the program at `executable`; the new executable's path.
inline std::filesystem::path installCopy(const std::filesystem::path& executable, const std::filesystem::path& to,
                                         ShippedFiles shipped = ShippedFiles::copied) {
    namespace fs = std::filesystem;
    const fs::path from = executable.parent_path();
    fs::create_directories(to / "data" / "assets" / "config");
    fs::create_directories(to / "package");
    fs::copy_file(executable, to / "LUXA");
    for (const auto& entry : fs::directory_iterator(from)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("lib") && entry.path().extension() == ".so") fs::create_symlink(entry.path(), to / name);
    }
    for (const auto& entry : fs::directory_iterator(from / "data")) {
        if (entry.path().filename() != "assets") fs::create_symlink(entry.path(), to / "data" / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(from / "data" / "assets")) {
        if (entry.path().filename() != "config") {
            fs::create_symlink(entry.path(), to / "data" / "assets" / entry.path().filename());
        }
    }
    for (const auto& entry : fs::directory_iterator(from / "data" / "assets" / "config")) {
        const fs::path packaged = to / "package" / entry.path().filename();
        const fs::path placed = to / "data" / "assets" / "config" / entry.path().filename();
        fs::copy_file(entry.path(), packaged);
        if (shipped == ShippedFiles::linked) {
            fs::create_symlink(packaged, placed);
        } else {
            fs::copy_file(packaged, placed);
        }
    }
    return to / "LUXA";
}

// Lays `changes` over the shipped config.json of a copy made by installCopy
// (through the link, when it is one: the package changes).
inline void setShippedPreferences(const std::filesystem::path& program, const nlohmann::ordered_json& changes) {
    const std::filesystem::path file = program.parent_path() / "data" / "assets" / "config" / "config.json";
    auto preferences = nlohmann::ordered_json::parse(readFile(file));
    for (const auto& [key, value] : changes.items()) preferences[key] = value;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << preferences.dump();
}

}  // namespace luxa::test
