#pragma once
// The fixtures behind the screenshots: settings in a temporary folder, fixture
// products, the main frame over them, and the list of screens.

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace luxa::screens {

class ScreenFixtures {
public:
    ScreenFixtures();
    ~ScreenFixtures();

    // Writes every screen into `folder`; the number of screens that failed.
    int renderAll(const QString& folder);

private:
    struct Parts;
    QTemporaryDir dir_;
    std::unique_ptr<Parts> parts_;
};

}  // namespace luxa::screens
