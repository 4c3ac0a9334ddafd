#pragma once
// The about tab (the product, its version and the about text) and the version
// tab (the check's status and the "versionCheck" button).

#include "pages/settings/VersionUpdateState.h"
#include "shell/page/PageView.h"

class QLabel;
class QPushButton;

namespace luxa::pages {

class AboutPage final : public shell::PageView {
public:
    AboutPage(shell::PageContext& context, QWidget* parent = nullptr);

protected:
    void rebuildView() override;

private:
    QLabel* version_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* text_ = nullptr;
};

class VersionUpdatePage final : public shell::PageView {
public:
    VersionUpdatePage(shell::PageContext& context, shell::UpdateService* updates, QWidget* parent = nullptr);
    VersionUpdateState& versionState() { return *state_; }

protected:
    void rebuildView() override;

private:
    VersionUpdateState* state_;
    QLabel* title_ = nullptr;
    QLabel* app_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* version_ = nullptr;
    QPushButton* check_ = nullptr;
};

}  // namespace luxa::pages
