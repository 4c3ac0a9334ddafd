/*
 * Turns the body of a version answer into a checked VersionFile and then folds it into the
 * VersionInfo of the previous check. parseVersionFile gives either a whole file or an error text,
 * so applyVersionFile never works on a half-read answer. The version text is only required to be a
 * string here; whether it reads as a version is settled when isNewerVersion compares it.
 */
#include "shell/update/VersionFile.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "shell/update/VersionNumber.h"

namespace luxa::shell {

VersionFileResult parseVersionFile(std::string_view body) {
    if (body.empty()) return {std::nullopt, "empty answer"};
    // Parse errors include bytes that are not UTF-8 inside a text.
    const nlohmann::json json = nlohmann::json::parse(body.begin(), body.end(), nullptr, /*allow_exceptions=*/false);
    // With exceptions off, a parse error comes back as a discarded value, so this test takes the
    // place of a catch block.
    if (json.is_discarded()) return {std::nullopt, "answer is not JSON"};
    if (!json.is_object()) return {std::nullopt, "answer is not a JSON object"};

    const auto version = json.find("version");
    const auto installUrl = json.find("installUrl");
    const auto level = json.find("updateLevel");
    if (version == json.end() || !version->is_string()) return {std::nullopt, "\"version\" is not a text"};
    if (installUrl == json.end() || !installUrl->is_string()) {
        return {std::nullopt, "\"installUrl\" is not a text"};
    }
    if (level == json.end() || !level->is_number_integer()) {
        return {std::nullopt, "\"updateLevel\" is not an integer"};
    }

    VersionFile file;
    file.version = version->get<std::string>();
    file.installUrl = installUrl->get<std::string>();
    const auto index = level->get<std::int64_t>();
    // Levels 0 to 2 are accepted. Others, such as 3 or -1, leave updateLevel empty without failing
    // the file, so the cast never makes a value outside the enum.
    if (index >= 0 && index <= static_cast<std::int64_t>(AppUpdateLevelEnum::silentUpdate)) {
        file.updateLevel = static_cast<AppUpdateLevelEnum>(index);
    }
    return {std::move(file), {}};
}

VersionInfo applyVersionFile(VersionInfo info, const VersionFile& file, std::string_view runningVersion) {
    info.version = file.version;
    info.installUrl = file.installUrl;
    // With mustUpdate in info and a 7 in the file, mustUpdate stays.
    if (file.updateLevel) info.updateLevel = *file.updateLevel;
    info.needUpdate = isNewerVersion(runningVersion, file.version);
    return info;
}

std::string_view textKey(UpdateTipEnum tip) {
    switch (tip) {
        case UpdateTipEnum::alreadyUpdate: return "alreadyUpdate";
        case UpdateTipEnum::loading: return "loading";
        case UpdateTipEnum::newVersionUpdate: return "newVersionUpdate";
        case UpdateTipEnum::checkFailed: return "checkFailed";
    }
    return "alreadyUpdate";
}

}  // namespace luxa::shell
