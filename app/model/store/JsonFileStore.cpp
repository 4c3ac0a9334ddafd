#include "model/store/JsonFileStore.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "model/DebugPrint.h"
#include "model/ErrorLog.h"
#include "model/FileNotices.h"
#include "model/store/FileWriter.h"

#include "files/DurableFiles.h"
#include "files/LocalFiles.h"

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
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (const auto error = files::createFileIfMissing(path)) {
        reportError("could not create " + path.string() + ": " + error.message());
    }
}

std::string readTextIfExists(const std::filesystem::path& path, files::Links links) {
    std::error_code ec;
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) {
        debugPrint("读取文件--文件不存在 path=" + path.string());
        return {};
    }
    return files::readRegularFile(path, links);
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

Json readJsonFile(const std::filesystem::path& path, files::Links links) {
    return decodeJsonObject(readTextIfExists(path, links));
}

std::string encodeJson(const Json& map) {
    return map.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void writeJsonFile(const std::filesystem::path& path, const Json& map) {
    files::writeFileAtomically(path, encodeJson(map));
}

void seedUserCopy(const std::filesystem::path& shipped, const std::filesystem::path& userCopy) {
    std::error_code ec;
    const auto copy = std::filesystem::symlink_status(userCopy, ec);
    // An empty copy (a write cut short before the rename existed) holds nothing to keep.
    const bool emptyCopy = std::filesystem::is_regular_file(copy) && std::filesystem::file_size(userCopy, ec) == 0 && !ec;
    if ((copy.type() != std::filesystem::file_type::not_found && !emptyCopy) || !std::filesystem::exists(shipped, ec)) {
        return;
    }
    try {
        files::writeFileAtomically(userCopy, readTextIfExists(shipped, files::Links::Followed));
    } catch (...) {
        reportError(std::current_exception(), "could not copy " + shipped.string() + " to " + userCopy.string());
    }
}

void removeLeftoverTempFiles(const std::filesystem::path& folder) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto& path = it->path();
        if (path.extension() != ".tmp" || path.stem().extension() != ".json") continue;
        std::error_code kind;
        if (it->is_directory(kind)) continue;  // not something a write leaves
        std::error_code removed;
        std::filesystem::remove(path, removed);
        if (removed) reportError("could not remove " + path.string() + ": " + removed.message());
    }
}

namespace {

bool isNameKey(std::string_view key) {
    for (const char* name : kNameKeys) {
        if (key == name) return true;
    }
    return false;
}

// The byte length of the first `limit` code points of UTF-8 `text` (a
// continuation byte never starts a code point).
std::size_t prefixOfCodePoints(const std::string& text, std::size_t limit) {
    std::size_t points = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xc0) == 0x80) continue;
        if (points == limit) return i;
        ++points;
    }
    return text.size();
}

JsonFileStore::FileSignature signatureOf(const std::filesystem::path& path, files::Links links) {
    std::error_code ec;
    JsonFileStore::FileSignature signature;
    signature.type = links == files::Links::Followed ? std::filesystem::status(path, ec).type()
                                                     : std::filesystem::symlink_status(path, ec).type();
    if (signature.type == std::filesystem::file_type::regular) {
        signature.size = std::filesystem::file_size(path, ec);
        if (ec) signature.size = 0;
    }
    if (signature.type == std::filesystem::file_type::regular || signature.type == std::filesystem::file_type::directory) {
        signature.time = std::filesystem::last_write_time(path, ec);
        if (ec) signature.time = {};
    }
    return signature;
}

}  // namespace

std::size_t cutLongNames(Json& value) {
    std::size_t cut = 0;
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (it->is_string() && isNameKey(it.key())) {
                auto& text = it->get_ref<std::string&>();
                const std::size_t keep = prefixOfCodePoints(text, kMaxNameLength);
                if (keep < text.size()) {
                    text.resize(keep);
                    ++cut;
                }
            } else {
                cut += cutLongNames(*it);
            }
        }
    } else if (value.is_array()) {
        for (auto& element : value) cut += cutLongNames(element);
    }
    return cut;
}

JsonFileStore::JsonFileStore(std::filesystem::path path, Mode mode)
    : path_(std::move(path)), links_(mode == Mode::Shipped ? files::Links::Followed : files::Links::Refused) {
    if (mode == Mode::CreateIfMissing) ensureFile(path_);
    load();
}

const Json& JsonFileStore::load() {
    namespace fs = std::filesystem;
    const FileSignature signature = signatureOf(path_, links_);
    // The same damage is handled once: no new copy aside, no new report.
    if (loadFailed_ && failedSignature_ == signature) return json_;
    failedSignature_.reset();
    if (signature.type == fs::file_type::not_found) {
        json_ = Json::object();
        loadFailed_ = false;
        refusal_.clear();
        return json_;
    }
    if (signature.type == fs::file_type::symlink) {
        keepLinkAside();
        failLoad("it is a symbolic link, which is not followed");
        failedSignature_ = signatureOf(path_, links_);
        return json_;
    }
    std::string text;
    try {
        text = files::readRegularFile(path_, links_);
    } catch (const std::exception& e) {
        refuseSaves(e.what());
        failLoad(e.what());
        failedSignature_ = signature;
        return json_;
    }
    Json decoded;
    try {
        decoded = decodeJsonObject(text);
    } catch (const std::exception& e) {
        debugPrint(std::string("读取配置报错=") + e.what());
        if (!keepTextAside(text)) refuseSaves("its damage could not be kept aside");
        failLoad(e.what());
        failedSignature_ = signature;
        return json_;
    }
    refusal_.clear();
    // A file read again unchanged (a worker re-reads its file every tick) has
    // its long names cut again, but kept aside and reported once.
    if (const std::size_t cut = cutLongNames(decoded); cut > 0 && cutSignature_ != signature) {
        cutSignature_ = signature;
        const bool keptAside = keepTextAside(text);
        if (!keptAside) refuseSaves("its long names could not be kept aside");
        reportError("in " + path_.string() + " " + std::to_string(cut) + " names longer than " +
                    std::to_string(kMaxNameLength) + " characters were cut" +
                    (keptAside ? " (the whole file is kept aside as .bak)" : ""));
    }
    json_ = std::move(decoded);
    loadFailed_ = false;
    return json_;
}

void JsonFileStore::failLoad(const std::string& why) {
    loadFailed_ = true;
    reportError("could not load " + path_.string() + ": " + why);
}

void JsonFileStore::refuseSaves(const std::string& why) {
    const bool first = refusal_.empty();
    refusal_ = why;
    if (first) noticeFileProblem({FileProblem::Unreadable, path_.filename().string(), why});
}

void JsonFileStore::startFromShippedIfUnusable(const std::filesystem::path& shipped) {
    shipped_ = shipped;
    std::error_code ec;
    if (!loadFailed_ && std::filesystem::exists(path_, ec)) return;
    try {
        json_ = readJsonFile(shipped, files::Links::Followed);
    } catch (...) {
        reportError(std::current_exception(), "could not load " + shipped.string());
    }
}

bool JsonFileStore::keepTextAside(const std::string& text) {
    std::filesystem::path backup = path_;
    backup += ".bak";
    try {
        files::writeFileAtomically(backup, text);
        return true;
    } catch (const std::exception& e) {
        reportError("could not copy " + path_.string() + " aside: " + e.what());
        return false;
    }
}

void JsonFileStore::keepLinkAside() {
    std::filesystem::path backup = path_;
    backup += ".bak";
    std::error_code ec;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(backup, ec))) std::filesystem::remove(backup, ec);
    ec.clear();
    std::filesystem::copy_symlink(path_, backup, ec);
    if (ec) reportError("could not keep the link " + path_.string() + " aside: " + ec.message());
}

void JsonFileStore::save(Json map) {
    json_ = std::move(map);
    // The load reported the file and told the user; the content lives in memory.
    if (savesRefused()) return;
    FileWriter::shared().write(path_, encodeJson(json_));
}

void JsonFileStore::flush() const {
    FileWriter::shared().flush();
}

bool JsonFileStore::flushAndCheck() const {
    FileWriter::shared().flush();
    return !FileWriter::shared().lastWriteFailed(path_);
}

bool JsonFileStore::confirmSaved() {
    if (savesRefused()) return false;
    if (flushAndCheck()) return true;
    std::error_code ec;
    const bool wasThere = std::filesystem::symlink_status(path_, ec).type() != std::filesystem::file_type::not_found;
    load();
    if (!wasThere && !shipped_.empty()) startFromShippedIfUnusable(shipped_);
    return false;
}

}  // namespace luxa::model
