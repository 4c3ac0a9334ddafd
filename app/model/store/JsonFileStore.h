#pragma once
// A configuration file held in memory: its path and its decoded top-level JSON
// object. The store reads the file once when created and rewrites the whole file
// on every change without waiting for the write.
//
// Safety of the files:
//  - Writes go through the process-wide FileWriter: a temporary file renamed
//    over the old one, one write at a time per file, the newest content wins.
//    Nothing is read, created or written through a symbolic link.
//  - A file that fails to decode is copied aside to "<name>.bak" (the newest
//    failure kept) before any later save can replace it, and the failure goes to
//    the error log. The store keeps its previous content (empty at first). A
//    link in place of the file is kept aside the same way (the link itself).
//  - A file that is there but cannot be read (no permission, a folder, a
//    device), or whose damage cannot be kept aside, is never written over: the
//    store runs on its content in memory, its saves are refused, and the user
//    hears of it once (FileNotices.h).
//  - A file larger than kMaxStoreBytes is not read, and one whose lists hold
//    more than kMaxStoreRecords elements (or an object as many keys) is not
//    decoded: both are handled as a damaged file, so a flood of records cannot
//    freeze the window or exhaust the memory. A damaged file is also shown to
//    the user once (FileNotices.h), whichever thread's store found it.
//  - A file is looked at once per change: a reload of the same damaged file
//    does nothing (no new copy, no new report).
//  - Names (kNameKeys) longer than kMaxNameLength characters are cut on load,
//    the whole text kept aside first, and reported once.
//  - The text is decoded as it stands; only when that fails is the run of
//    surplus closing braces at its end cut to one and the text decoded again.
//  - The one exception to the links: the program's own files (Mode::Shipped)
//    are only read, and packaged or linked installs make them links, so a link
//    there is followed.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/LocalFiles.h"
#include "model/store/Json.h"

namespace luxa::model {

// Creates an empty file at `path` (and its missing folders) when nothing is
// there; a link there is left alone.
void ensureFile(const std::filesystem::path& path);
// The file's content, or "" when there is nothing at the path. Throws when it
// cannot be read, a folder there included, and a link unless `links` follows it.
std::string readTextIfExists(const std::filesystem::path& path, files::Links links = files::Links::Refused);
// Cuts the run of "}" at the very end of the text down to one "}".
std::string repairJsonText(std::string_view text);
// "" gives an empty object; any other text must decode (as it stands, else
// repaired) to a JSON object nested at most kMaxJsonDepth deep. Throws
// std::runtime_error with the reason otherwise.
Json readJsonFile(const std::filesystem::path& path, files::Links links = files::Links::Refused);
Json decodeJsonObject(std::string_view text);
// Compact UTF-8 (no whitespace, keys in insertion order, reals with a point).
std::string encodeJson(const Json& map);
// Encodes and writes the map at once (not queued); throws on failure.
void writeJsonFile(const std::filesystem::path& path, const Json& map);
// The program never writes into its own folder: a shipped file it changes at
// run time is used through a copy in the user folder, made here (whole, through
// a temporary file) when the copy is missing or an empty file. Nothing happens
// when the copy holds anything else (a link too) or nothing is shipped; a copy
// that cannot be made is reported.
void seedUserCopy(const std::filesystem::path& shipped, const std::filesystem::path& userCopy);
// Removes the "<file>.json.tmp" files a killed write left in `folder`. Only
// while no write of this process runs there (at start).
void removeLeftoverTempFiles(const std::filesystem::path& folder);

// Deeper nesting than this is refused, so outside files cannot exhaust the stack
// of the recursive copy and encode.
inline constexpr int kMaxJsonDepth = 128;

// The limits of what a store reads. The pages make records one at a time (a
// few hundred is already a lot of hand work), and the largest record they make
// (a colour preset with its sub-devices and a long name) is a few kilobytes:
// ten thousand records per list and 32 MB per file leave room for every file
// the program writes, while the decoded content stays a few hundred megabytes
// at most.
inline constexpr std::uintmax_t kMaxStoreBytes = 32ull * 1024 * 1024;
inline constexpr std::size_t kMaxStoreRecords = 10'000;

// The longest name a store keeps, in characters: longer text cannot be typed
// (the fields stop there) and a label would spend minutes laying it out.
inline constexpr std::size_t kMaxNameLength = 255;
// The keys of the names the stores hold, at any depth.
inline constexpr const char* kNameKeys[] = {"name", "exeName", "nikeName"};
// Cuts every name (kNameKeys) in `value` to kMaxNameLength characters (UTF-8
// code points); the number of names cut.
std::size_t cutLongNames(Json& value);

class JsonFileStore {
public:
    enum class Mode {
        CreateIfMissing,  // user files: an empty file is created when missing
        LoadOnly,         // user copies of shipped files: never created empty
        Shipped,          // the program's own files: never created, a link there is followed
    };

    // Fills the fields, ensures the file in CreateIfMissing mode, then loads.
    JsonFileStore(std::filesystem::path path, Mode mode);
    virtual ~JsonFileStore() = default;
    JsonFileStore(const JsonFileStore&) = delete;
    JsonFileStore& operator=(const JsonFileStore&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The decoded top-level object; the truth between saves.
    const Json& json() const { return json_; }

    // Reads the file again. On success `json` becomes its object; on any failure
    // `json` keeps its value, the file is copied aside and the error is reported.
    // Returns `json`. A missing or empty file gives an empty object. The same
    // failed file (unchanged since) is not read again.
    const Json& load();
    // `json` becomes `map`, then the whole file is rewritten (queued, not awaited);
    // nothing is written while savesRefused() (the load told why).
    void save(Json map);
    // Waits for the writes queued so far; true when this file's last one
    // reached the disk. Else false, and `json` is read again from the file, so
    // it shows what is really stored; a store whose saves are refused keeps
    // its content in memory.
    bool confirmSaved();
    // True while the file is there but cannot be read (or its damage could not
    // be kept aside): it must not be written over.
    bool savesRefused() const { return !refusal_.empty(); }
    // Waits until the writes queued so far have reached the disk.
    void flush() const;
    // flush(), then whether the last write of this file succeeded (true when
    // the file was never written).
    bool flushAndCheck() const;

    // Tells once per change of the file (the same file on another thread's
    // store included) that its records are of the wrong type: the error log
    // names the file, the text is kept aside, the user sees the notice.
    void reportWrongRecords(const std::string& why) const;
    // Tells the error log once per change of the file that `count` numbers
    // outside what the pages offer (the first few in `examples`) were read as
    // their defaults.
    void reportValuesOutsideOffer(std::size_t count, const std::vector<std::string>& examples) const;

    // True when the last load failed.
    bool loadFailed() const { return loadFailed_; }

    // For the user copy of a shipped file: when the copy failed to load (it stays
    // on disk and aside) or is missing, the store starts from the shipped file's
    // content instead of empty; nothing is written until the next save. A
    // shipped file that cannot be read is reported and leaves the store as it is.
    void startFromShippedIfUnusable(const std::filesystem::path& shipped);

    // What identifies one state of a file: a load that failed is not tried
    // again before it changes.
    struct FileSignature {
        std::filesystem::file_type type = std::filesystem::file_type::none;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time{};
        bool operator==(const FileSignature&) const = default;
    };

private:
    bool keepTextAside(const std::string& text) const;
    bool keepFileAside() const;
    void keepLinkAside();
    // The load failed on damage kept aside: the error log and the user hear of
    // it once per change of the file in this process.
    void tellDamage(const std::string& why);
    void failLoad(const std::string& why);
    void refuseSaves(const std::string& why);

    std::filesystem::path path_;
    files::Links links_ = files::Links::Refused;
    std::filesystem::path shipped_;
    Json json_ = Json::object();
    bool loadFailed_ = false;
    std::optional<FileSignature> failedSignature_;
    std::optional<FileSignature> cutSignature_;
    std::string refusal_;
};

}  // namespace luxa::model
