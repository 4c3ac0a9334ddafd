#include "shell/page/LanguageState.h"

#include <vector>

#include "model/i18n/SupportedLocales.h"

namespace luxa::shell {

LanguageState::LanguageState(int languageIndex, std::vector<model::Locale> systemLocales)
    : languageIndex_(languageIndex), systemLocales_(std::move(systemLocales)) {}

void LanguageState::setLanguageIndex(int index) {
    languageIndex_ = index;
    notifyChanged();
}

void LanguageState::notifyChanged() {
    // A listener may add or remove listeners while it runs: notify a copy of the
    // keys and skip the ones gone since.
    std::vector<std::string> keys;
    for (const auto& [key, listener] : listeners_) keys.push_back(key);
    for (const auto& key : keys) {
        auto it = listeners_.find(key);
        if (it == listeners_.end()) continue;
        Listener listener = it->second;
        if (listener) listener();
    }
}

model::Locale LanguageState::locale() const { return model::resolveLocale(languageIndex_, systemLocales_); }

std::string LanguageState::translate(std::string_view key) const {
    return model::translate(translations(), key);
}

void LanguageState::addListener(const std::string& key, Listener listener) { listeners_[key] = std::move(listener); }
void LanguageState::removeListener(const std::string& key) { listeners_.erase(key); }

}  // namespace luxa::shell
