#pragma once
// The language of the interface, shared by every page: an index into the
// supported locales (-1: follow the system language) and the listeners that
// redraw when it changes. One per run, main thread only.

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "model/i18n/Locale.h"
#include "model/i18n/Translations.h"

namespace luxa::shell {

class LanguageState {
public:
    using Listener = std::function<void()>;

    // `systemLocales` are the system's preferred locales, best first.
    explicit LanguageState(int languageIndex, std::vector<model::Locale> systemLocales = {});

    int languageIndex() const { return languageIndex_; }
    // Stores the index and notifies every listener.
    void setLanguageIndex(int index);
    // Notifies every listener without changing anything (a redraw with new state).
    void notifyChanged();

    // The locale shown and its translations.
    model::Locale locale() const;
    model::Translations translations() const { return model::Translations(locale()); }
    std::string translate(std::string_view key) const;

    // A listener under a key replaces the previous one of that key.
    void addListener(const std::string& key, Listener listener);
    void removeListener(const std::string& key);
    std::size_t listenerCount() const { return listeners_.size(); }

private:
    int languageIndex_;
    std::vector<model::Locale> systemLocales_;
    std::map<std::string, Listener> listeners_;
};

}  // namespace luxa::shell
