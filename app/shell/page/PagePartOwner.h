#pragma once
// The owner of what a page's state refers to but the page does not hold itself
// (the operations or services a page builder makes for it).
//
// It is a child object of the page, so it is deleted with the page's children:
// after the page's own destructor and members, the state among them, are gone.

#include <QObject>

#include <memory>

namespace luxa::shell {

class PagePartOwner final : public QObject {
public:
    PagePartOwner(std::shared_ptr<const void> part, QObject* page) : QObject(page), part_(std::move(part)) {}

private:
    std::shared_ptr<const void> part_;
};

// `part` lives as long as `page`.
inline void keepWithPage(QObject* page, std::shared_ptr<const void> part) {
    new PagePartOwner(std::move(part), page);
}

}  // namespace luxa::shell
