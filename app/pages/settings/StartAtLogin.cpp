/*
 * Switches the start-at-login entry on or off through a library opened on demand, and judges
 * success by the entry file itself. apply copies the texts for the library, makes the call and
 * compares the file's identity; failures, exceptions included, come back as false with a reason.
 */
#include "pages/settings/StartAtLogin.h"

#include <cstdlib>
#include <cstring>
#include <exception>

#include "desktop/AutostartEntry.h"
#include "native/NativeLibrary.h"

namespace luxa::pages {

namespace {

// A copy in the task allocator (malloc on this platform), as the library expects.
struct TaskText {
    // calloc zeroes one byte more than the text, which leaves the terminator in place after the
    // copy: "LUXA" takes 5 bytes.
    explicit TaskText(const std::string& text) : data(static_cast<char*>(std::calloc(text.size() + 1, 1))) {
        if (data == nullptr) throw std::bad_alloc();
        std::memcpy(data, text.data(), text.size());
    }
    ~TaskText() { std::free(data); }
    TaskText(const TaskText&) = delete;
    TaskText& operator=(const TaskText&) = delete;
    char* data;
};

}  // namespace

NativeBootEntryLibrary::NativeBootEntryLibrary()
    : library_(std::make_unique<NativeLibrary>(NativeLibrary::open("bootentry"))) {}

// Defaulted here because the header only forward-declares NativeLibrary, and unique_ptr needs the
// full type to delete it.
NativeBootEntryLibrary::~NativeBootEntryLibrary() = default;

void NativeBootEntryLibrary::newShortcuts(const char* folder, const char* name) {
    library_->function<void (*)(const char*, const char*)>("newShortcuts")(folder, name);
}

void NativeBootEntryLibrary::removeLnkFile(const char* name) {
    library_->function<void (*)(const char*)>("removeLnkFile")(name);
}

BootEntryStartAtLogin::BootEntryStartAtLogin(Opener opener) : opener_(std::move(opener)) {
    if (!opener_) opener_ = [] { return std::make_unique<NativeBootEntryLibrary>(); };
}

bool BootEntryStartAtLogin::apply(bool on, const std::string& folder, const std::string& name, std::string& why) {
    const auto path = autostart::entryPath(name);
    if (!path) {
        why = "no autostart folder (neither XDG_CONFIG_HOME nor HOME is set)";
        return false;
    }
    try {
        // If the opener throws, library_ stays null and the next call tries again.
        if (!library_) library_ = opener_();
        const auto before = autostart::identityOf(*path);
        if (on) {
            TaskText folderText(folder);
            TaskText nameText(name);
            library_->newShortcuts(folderText.data, nameText.data);
            const auto after = autostart::identityOf(*path);
            // An entry that was already there and is unchanged counts as a failure, since nothing
            // was written; a first entry differs from the empty identity before it.
            if (after && after != before) return true;
            why = "the autostart entry " + path->string() + " could not be written";
            return false;
        }
        TaskText nameText(name);
        library_->removeLnkFile(nameText.data);
        // Also true when there was no entry to begin with.
        if (!autostart::identityOf(*path)) return true;
        why = "the autostart entry " + path->string() + " could not be removed";
        return false;
    } catch (const std::exception& error) {
        why = error.what();
        return false;
    }
}

}  // namespace luxa::pages
