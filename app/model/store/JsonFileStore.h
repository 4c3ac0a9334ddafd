#pragma once
// A configuration file held in memory: its path and its decoded top-level JSON
// object. The store reads the file once when created and rewrites the whole file
// on every change without waiting for the write.
//
// Safety of the files:
//  - Writes go through the process-wide FileWriter: a temporary file renamed
//    over the old one, one write at a time per file, the newest content wins.
//  - A file that fails to load is copied aside to "<name>.bak" (the newest
//    failure kept) before any later save can replace it, and the failure goes to
//    the error log. The store keeps its previous content (empty at first).
//  - The text is decoded as it stands; only when that fails is the run of
//    surplus closing braces at its end cut to one and the text decoded again.

#include <filesystem>
#include <string>
#include <string_view>

#include "model/store/Json.h"

namespace luxa::model {

// Creates an empty file at `path` (and its missing folders) when none exists.
void ensureFile(const std::filesystem::path& path);
// The file's content, or "" when there is no file. Throws when it cannot be read.
std::string readTextIfExists(const std::filesystem::path& path);
// Cuts the run of "}" at the very end of the text down to one "}".
std::string repairJsonText(std::string_view text);
// "" gives an empty object; any other text must decode (as it stands, else
// repaired) to a JSON object nested at most kMaxJsonDepth deep. Throws
// std::runtime_error with the reason otherwise.
Json readJsonFile(const std::filesystem::path& path);
Json decodeJsonObject(std::string_view text);
// Compact UTF-8 (no whitespace, keys in insertion order, reals with a point).
std::string encodeJson(const Json& map);
// Encodes and writes the map at once (not queued); throws on failure.
void writeJsonFile(const std::filesystem::path& path, const Json& map);
// The program never writes into its own folder: a shipped file it changes at
// run time is used through a copy in the user folder, made here (whole, through
// a temporary file) when the copy is missing. Nothing happens when the copy
// exists or nothing is shipped; a copy that cannot be made is reported.
void seedUserCopy(const std::filesystem::path& shipped, const std::filesystem::path& userCopy);

// Deeper nesting than this is refused, so outside files cannot exhaust the stack
// of the recursive copy and encode.
inline constexpr int kMaxJsonDepth = 128;

class JsonFileStore {
public:
    enum class Mode {
        CreateIfMissing,  // user files: an empty file is created when missing
        LoadOnly,         // shipped files and user copies of them: never created empty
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
    // Returns `json`. A missing or empty file gives an empty object.
    const Json& load();
    // `json` becomes `map`, then the whole file is rewritten (queued, not awaited).
    void save(Json map);
    // Waits until the writes queued so far have reached the disk.
    void flush() const;
    // flush(), then whether the last write of this file succeeded (true when
    // the file was never written).
    bool flushAndCheck() const;

    // True when the last load failed.
    bool loadFailed() const { return loadFailed_; }

    // For the user copy of a shipped file: when the copy failed to load (it stays
    // on disk and aside) or is missing, the store starts from the shipped file's
    // content instead of empty; nothing is written until the next save. A
    // shipped file that cannot be read is reported and leaves the store as it is.
    void startFromShippedIfUnusable(const std::filesystem::path& shipped);

private:
    void setAsideBrokenFile();

    std::filesystem::path path_;
    Json json_ = Json::object();
    bool loadFailed_ = false;
};

}  // namespace luxa::model
