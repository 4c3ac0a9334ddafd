#include "model/store/JsonFileStore.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "model/DebugPrint.h"
#include "model/ErrorLog.h"
#include "model/store/FileWriter.h"

#include "files/DurableFiles.h"

namespace luxa::model {
namespace {

// The deepest nesting of lists and objects in the text (strings skipped).
int nestingDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

Json decodeAsItStands(std::string_view text) {
    if (nestingDepth(text) > kMaxJsonDepth) throw std::runtime_error("JSON nested too deep");
    return Json::parse(text);
}

}  // namespace

void ensureFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream create(path, std::ios::binary | std::ios::app);
    if (!create) reportError("could not create " + path.string());
}

std::string readTextIfExists(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        debugPrint("读取文件--文件不存在 path=" + path.string());
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("could not open " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw std::runtime_error("could not read " + path.string());
    return std::move(text).str();
}

std::string repairJsonText(std::string_view text) {
    if (text.empty() || text.back() != '}') return std::string(text);
    std::size_t first = text.size() - 1;
    while (first > 0 && text[first - 1] == '}') --first;
    return std::string(text.substr(0, first + 1));
}

Json decodeJsonObject(std::string_view text) {
    if (text.empty()) return Json::object();
    Json value;
    try {
        value = decodeAsItStands(text);
    } catch (const std::exception& original) {
        const std::string repaired = repairJsonText(text);
        if (repaired.size() == text.size()) throw;
        try {
            value = decodeAsItStands(repaired);
        } catch (const std::exception&) {
            throw std::runtime_error(original.what());
        }
    }
    if (!value.is_object()) throw std::runtime_error("the top-level JSON value is not an object");
    return value;
}

Json readJsonFile(const std::filesystem::path& path) {
    return decodeJsonObject(readTextIfExists(path));
}

std::string encodeJson(const Json& map) {
    return map.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void writeJsonFile(const std::filesystem::path& path, const Json& map) {
    files::writeFileAtomically(path, encodeJson(map));
}

void seedUserCopy(const std::filesystem::path& shipped, const std::filesystem::path& userCopy) {
    std::error_code ec;
    if (std::filesystem::exists(userCopy, ec) || !std::filesystem::exists(shipped, ec)) return;
    try {
        files::writeFileAtomically(userCopy, readTextIfExists(shipped));
    } catch (...) {
        reportError(std::current_exception(), "could not copy " + shipped.string() + " to " + userCopy.string());
    }
}

JsonFileStore::JsonFileStore(std::filesystem::path path, Mode mode) : path_(std::move(path)) {
    if (mode == Mode::CreateIfMissing) ensureFile(path_);
    load();
}

const Json& JsonFileStore::load() {
    try {
        json_ = readJsonFile(path_);
        loadFailed_ = false;
    } catch (const std::exception& e) {
        loadFailed_ = true;
        debugPrint(std::string("读取配置报错=") + e.what());
        setAsideBrokenFile();
        reportError("could not load " + path_.string() + ": " + e.what());
    }
    return json_;
}

void JsonFileStore::startFromShippedIfUnusable(const std::filesystem::path& shipped) {
    std::error_code ec;
    if (!loadFailed_ && std::filesystem::exists(path_, ec)) return;
    try {
        json_ = readJsonFile(shipped);
    } catch (...) {
        reportError(std::current_exception(), "could not load " + shipped.string());
    }
}

void JsonFileStore::setAsideBrokenFile() {
    std::filesystem::path backup = path_;
    backup += ".bak";
    const std::error_code ec = files::copyFileDurably(path_, backup);
    if (ec && std::filesystem::exists(path_)) {
        reportError("could not copy " + path_.string() + " aside: " + ec.message());
    }
}

void JsonFileStore::save(Json map) {
    json_ = std::move(map);
    FileWriter::shared().write(path_, encodeJson(json_));
}

void JsonFileStore::flush() const {
    FileWriter::shared().flush();
}

bool JsonFileStore::flushAndCheck() const {
    FileWriter::shared().flush();
    return !FileWriter::shared().lastWriteFailed(path_);
}

}  // namespace luxa::model
