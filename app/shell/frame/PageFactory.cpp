/*
 * Keeps one builder table per thread and looks pages up by name; an unknown name and an empty
 * builder both give null.
 */
#include "shell/frame/PageFactory.h"

namespace luxa::shell {

PageFactory& PageFactory::forThisThread() {
    thread_local PageFactory factory;
    return factory;
}

PageView* PageFactory::build(const std::string& pageName, PageContext& context, QWidget* parent) const {
    const auto it = builders_.find(pageName);
    return (it == builders_.end() || !it->second) ? nullptr : it->second(context, parent);
}

}  // namespace luxa::shell
