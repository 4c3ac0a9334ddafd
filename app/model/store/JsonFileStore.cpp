/*
 * Loads a JSON settings file into memory, guards its content against damage and replaces the file
 * whole on save. load() compares the file's signature with the last failure, checks type and size,
 * reads the text, measures its shape, decodes it and cuts long names; a step that fails leaves
 * json_ as it was. When the file cannot be read, or damaged text cannot be copied to the .bak,
 * refusal_ is set and save() changes memory only. Other saves are queued on the shared FileWriter,
 * so confirmSaved() has to flush before it asks for the outcome.
 */
#include "model/store/JsonFileStore.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <tuple>
#include <vector>

#include "model/DebugPrint.h"
#include "model/ErrorLog.h"
#include "model/FileNotices.h"
#include "model/store/FileWriter.h"

#include "files/DurableFiles.h"
#include "files/LocalFiles.h"

namespace luxa::model {
namespace {

// The deepest nesting of lists and objects in the text, and the most elements
// of any one of them (strings skipped). One pass over the text: no memory
// grows with its size, so it is safe before the decode.
struct JsonShape {
    int depth = 0;
    std::size_t largest = 0;
};

JsonShape shapeOf(std::string_view text) {
    JsonShape shape;
    // Elements of each open list or object so far: its commas plus one.
    std::vector<std::size_t> open;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // A backslash uses up exactly the next character: an escaped quote does not end the
            // string, and after two backslashes a quote does end it.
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
            // Counting starts at one because commas only separate: [1,2,3] has two commas and
            // gives 3. A list without a comma never reaches largest, so an empty one is not
            // mistaken for a big one.
            open.push_back(1);
            shape.depth = std::max(shape.depth, static_cast<int>(open.size()));
            // Deeper than the limit is refused anyway: no need to look further.
            if (shape.depth > kMaxJsonDepth) return shape;
        } else if (c == ',' && !open.empty()) {
            shape.largest = std::max(shape.largest, ++open.back());
        } else if ((c == '}' || c == ']') && !open.empty()) {
            open.pop_back();
        }
    }
    return shape;
}

Json decodeAsItStands(std::string_view text) {
    const JsonShape shape = shapeOf(text);
    if (shape.depth > kMaxJsonDepth) throw std::runtime_error("JSON nested too deep");
    if (shape.largest > kMaxStoreRecords) {
        throw std::runtime_error("more than " + std::to_string(kMaxStoreRecords) + " records in one list");
    }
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
    // symlink_status looks at the link itself, so a link with a missing target counts as present
    // and goes on to readRegularFile instead of passing for an empty file.
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) {
        debugPrint("读取文件--文件不存在 path=" + path.string());
        return {};
    }
    return files::readRegularFile(path, links);
}

std::string repairJsonText(std::string_view text) {
    // {"a":1}}} becomes {"a":1}, but the valid {"a":{}} would lose a needed brace too. That is why
    // decodeJsonObject tries the text unrepaired first.
    if (text.empty() || text.back() != '}') return std::string(text);
    std::size_t first = text.size() - 1;
    while (first > 0 && text[first - 1] == '}') --first;
    return std::string(text.substr(0, first + 1));
}

Json decodeJsonObject(std::string_view text) {
    // ensureFile creates files with no content, so an empty text means no settings yet, not
    // damage.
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
    // Invalid UTF-8 in a string is written as the replacement character; the default handler would
    // throw and the save would be lost.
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
        // For a.json.tmp the extension is .tmp and the stem a.json has the extension .json, so it
        // is removed; a.tmp and a.txt.tmp stay.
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
        // With limit 2, "aéb" (four bytes, é taking two) returns 3, the start of the third code
        // point, so the cut never splits é. A text of exactly limit code points is returned whole.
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
        // On an error file_size gives the largest possible number, which load() would take for an
        // oversized file.
        if (ec) signature.size = 0;
    }
    if (signature.type == std::filesystem::file_type::regular || signature.type == std::filesystem::file_type::directory) {
        signature.time = std::filesystem::last_write_time(path, ec);
        if (ec) signature.time = {};
    }
    return signature;
}

// Whether this state of the file is told to the user for the first time in
// this process: every thread has its own stores of the same files.
bool firstToTell(const std::filesystem::path& path, const JsonFileStore::FileSignature& signature,
                 std::string_view what) {
    using Told = std::set<std::tuple<std::string, std::uintmax_t, std::filesystem::file_time_type::rep, std::string>>;
    static std::mutex mutex;
    static auto* told = new Told;  // never destroyed: any thread may load at exit
    std::lock_guard lock(mutex);
    // emplace adds only a new key, so the first call for this path, size, time and kind of message
    // returns true. A changed file makes a new key and is told again.
    return told->emplace(path.string(), signature.size, signature.time.time_since_epoch().count(), std::string(what))
        .second;
}

}  // namespace

std::size_t cutLongNames(Json& value) {
    std::size_t cut = 0;
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            // Only a string under a name key is cut; a list or object under the same key is
            // searched like other values.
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
    // Taken before the file is read: if the file changes during the read, a failure is remembered
    // under the older state and the next load() tries again.
    const FileSignature signature = signatureOf(path_, links_);
    // The same damage is handled once: no new copy aside, no new report.
    if (loadFailed_ && failedSignature_ == signature) return json_;
    failedSignature_.reset();
    if (signature.type == fs::file_type::not_found) {
        json_ = Json::object();
        loadFailed_ = false;
        // With nothing at the path there is nothing to protect, so an earlier refusal ends and a
        // save may create the file.
        refusal_.clear();
        return json_;
    }
    if (signature.type == fs::file_type::symlink) {
        keepLinkAside();
        failLoad("it is a symbolic link, which is not followed");
        failedSignature_ = signatureOf(path_, links_);
        return json_;
    }
    // The size is looked at before anything is read: a flood of records is
    // never taken into memory.
    if (signature.type == fs::file_type::regular && signature.size > kMaxStoreBytes) {
        const std::string why = "it holds " + std::to_string(signature.size) + " bytes, more than the " +
                                std::to_string(kMaxStoreBytes) + " a settings file may";
        debugPrint("读取配置报错=" + why);
        if (keepFileAside()) {
            tellDamage(why);
        } else {
            // Without the backup, the file on disk is the only holder of this content, so a save
            // must not replace it.
            refuseSaves("its damage could not be kept aside");
            failLoad(why);
        }
        failedSignature_ = signature;
        return json_;
    }
    std::string text;
    try {
        text = files::readRegularFile(path_, links_);
    } catch (const std::exception& e) {
        // Nothing was read, so there is no text to keep aside; refusing saves is what preserves
        // the file.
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
        // The text in memory is what gets kept, so the backup holds exactly what failed to decode
        // even if the file has changed since.
        if (keepTextAside(text)) {
            tellDamage(e.what());
        } else {
            refuseSaves("its damage could not be kept aside");
            failLoad(e.what());
        }
        failedSignature_ = signature;
        return json_;
    }
    refusal_.clear();
    // A file read again unchanged (a worker re-reads its file every tick) has
    // its long names cut again, but kept aside and reported once.
    if (const std::size_t cut = cutLongNames(decoded); cut > 0 && cutSignature_ != signature) {
        cutSignature_ = signature;
        // text is still uncut: cutLongNames changed only the decoded value.
        const bool keptAside = keepTextAside(text);
        if (!keptAside) refuseSaves("its long names could not be kept aside");
        reportError("in " + path_.string() + " " + std::to_string(cut) + " names longer than " +
                    std::to_string(kMaxNameLength) + " characters were cut" +
                    (keptAside ? " (the whole file is kept aside as .bak)" : ""));
    }
    // The old content is given up only here; each failure above returned with json_ untouched.
    json_ = std::move(decoded);
    loadFailed_ = false;
    return json_;
}

void JsonFileStore::failLoad(const std::string& why) {
    loadFailed_ = true;
    reportError("could not load " + path_.string() + ": " + why);
}

// The reason is updated on each call, but the notice goes out only when refusal_ was empty, so a
// second cause during the same refusal is not shown.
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
        // Only json_ changes: loadFailed_ goes on describing the user copy. readJsonFile throws
        // before the assignment, so a bad shipped file leaves the content as it was.
        json_ = readJsonFile(shipped, files::Links::Followed);
    } catch (...) {
        reportError(std::current_exception(), "could not load " + shipped.string());
    }
}

void JsonFileStore::tellDamage(const std::string& why) {
    // Set before the early return: each store tracks its own failure, though the message goes out
    // once per process.
    loadFailed_ = true;
    if (!firstToTell(path_, signatureOf(path_, links_), "damage")) return;
    reportError("could not load " + path_.string() + ": " + why + " (the file is kept aside as .bak)");
    noticeFileProblem({FileProblem::Damaged, path_.filename().string(), why});
}

void JsonFileStore::reportWrongRecords(const std::string& why) const {
    const FileSignature signature = signatureOf(path_, links_);
    // Uses the same word as tellDamage(), so one state of the file gives one damage message,
    // whichever of the two comes first.
    if (!firstToTell(path_, signature, "damage")) return;
    std::string text;
    try {
        if (signature.type == std::filesystem::file_type::regular && signature.size <= kMaxStoreBytes) {
            text = files::readRegularFile(path_, links_);
        }
    } catch (const std::exception&) {
        text.clear();
    }
    // What is in memory came from the file when it cannot be read again.
    if (text.empty()) text = encodeJson(json_);
    const bool keptAside = keepTextAside(text);
    reportError("wrongly typed records in " + path_.string() + ": " + why +
                (keptAside ? " (the whole file is kept aside as .bak)" : ""));
    noticeFileProblem({FileProblem::Damaged, path_.filename().string(), why});
}

void JsonFileStore::reportValuesOutsideOffer(std::size_t count, const std::vector<std::string>& examples) const {
    if (!firstToTell(path_, signatureOf(path_, links_), "outside offer")) return;
    std::string text;
    // Examples "5" and "9" with a count of 3 read "5, 9, ..."; the dots show that more numbers
    // were found than are listed.
    for (const auto& example : examples) text += (text.empty() ? "" : ", ") + example;
    reportError("in " + path_.string() + " " + std::to_string(count) +
                " numbers outside what the pages offer are read as their defaults: " + text +
                (count > examples.size() ? ", ..." : ""));
}

bool JsonFileStore::keepFileAside() const {
    std::filesystem::path backup = path_;
    // += adds to the full name, giving a.json.bak; replace_extension would give a.bak.
    backup += ".bak";
    // Copied in pieces into a fresh file renamed over the backup: whatever
    // stood there (a link too) is replaced, never followed.
    if (const std::error_code ec = files::copyFileDurably(path_, backup)) {
        reportError("could not copy " + path_.string() + " aside: " + ec.message());
        return false;
    }
    return true;
}

bool JsonFileStore::keepTextAside(const std::string& text) const {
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
    // copy_symlink fails when the name is taken, so an older backup goes first. A folder there is
    // left alone, and the failed copy is then reported.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(backup, ec))) std::filesystem::remove(backup, ec);
    ec.clear();
    std::filesystem::copy_symlink(path_, backup, ec);
    if (ec) reportError("could not keep the link " + path_.string() + " aside: " + ec.message());
}

void JsonFileStore::save(Json map) {
    json_ = std::move(map);
    // The load reported the file and told the user; the content lives in memory.
    if (savesRefused()) return;
    // Encoded on the caller's thread: the writer gets finished text, and later changes to json_
    // cannot reach a queued write.
    FileWriter::shared().write(path_, encodeJson(json_));
}

void JsonFileStore::flush() const {
    FileWriter::shared().flush();
}

bool JsonFileStore::flushAndCheck() const {
    // The writer's queues serve the whole process, so this also waits for other stores' writes and
    // for posted jobs; the answer below concerns this path alone.
    FileWriter::shared().flush();
    return !FileWriter::shared().lastWriteFailed(path_);
}

bool JsonFileStore::confirmSaved() {
    // A refused save never reaches the writer, so lastWriteFailed() could only tell of an older
    // write.
    if (savesRefused()) return false;
    if (flushAndCheck()) return true;
    std::error_code ec;
    const bool wasThere = std::filesystem::symlink_status(path_, ec).type() != std::filesystem::file_type::not_found;
    load();
    // When the user copy was never created, load() has just emptied json_; the shipped content is
    // put back so that the failed save does not leave the store empty.
    if (!wasThere && !shipped_.empty()) startFromShippedIfUnusable(shipped_);
    return false;
}

}  // namespace luxa::model
