#pragma once
// The template names an effect record stores for its colour and light template,
// in the order the pick dialogs list them. The engine picks a template by its
// name and falls back to the first of each list for a name it does not know.

#include <string>
#include <vector>

namespace luxa::pages {

struct TemplateNames {
    static const std::vector<std::string>& colorTemplateNames();
    static const std::vector<std::string>& keyTemplateNames();
    static const std::vector<std::string>& musicTemplateNames();
    static const std::vector<std::string>& sceneTemplateNames();
};

// The position of `name` in `names`; 0 when it is not there (a new record's
// "DefaultTemplateName" highlights the first row).
int templateIndexOf(const std::vector<std::string>& names, const std::string& name);

// The dialog rows: each name's text in the table, or the name itself.
template <typename Translate>
std::vector<std::string> templateLabels(const std::vector<std::string>& names, Translate&& translate) {
    std::vector<std::string> labels;
    labels.reserve(names.size());
    for (const auto& name : names) labels.push_back(translate(name));
    return labels;
}

}  // namespace luxa::pages
