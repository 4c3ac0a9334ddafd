#pragma once
// Start at login through the outside library `bootentry`.
//
// The library's two exports return nothing, so the binding looks at the entry
// before and after the call: switching on counts as done only when a freshly
// written entry is there, switching off only when none is left. The library is
// opened on first use from the executable's folder; each export is looked up by
// name right before its call.

#include <functional>
#include <memory>
#include <string>

namespace luxa {
class NativeLibrary;
}

namespace luxa::pages {

class BootEntryLibrary {
public:
    virtual ~BootEntryLibrary() = default;
    // Both texts: NUL-terminated UTF-8 owned by the caller.
    virtual void newShortcuts(const char* folder, const char* name) = 0;
    virtual void removeLnkFile(const char* name) = 0;
};

class NativeBootEntryLibrary final : public BootEntryLibrary {
public:
    NativeBootEntryLibrary();  // throws NativeLibraryError
    ~NativeBootEntryLibrary() override;
    void newShortcuts(const char* folder, const char* name) override;
    void removeLnkFile(const char* name) override;

private:
    std::unique_ptr<NativeLibrary> library_;
};

// What the general preferences page asks of start at login.
class StartAtLogin {
public:
    virtual ~StartAtLogin() = default;
    // Makes `name` start at login in `folder` (on) or no longer (off). False,
    // with the reason in `why`, when that did not happen.
    virtual bool apply(bool on, const std::string& folder, const std::string& name, std::string& why) = 0;
};

class BootEntryStartAtLogin final : public StartAtLogin {
public:
    using Opener = std::function<std::unique_ptr<BootEntryLibrary>()>;
    explicit BootEntryStartAtLogin(Opener opener = {});  // empty: the real library

    bool apply(bool on, const std::string& folder, const std::string& name, std::string& why) override;

private:
    Opener opener_;
    std::unique_ptr<BootEntryLibrary> library_;
};

}  // namespace luxa::pages
