#pragma once
// A private X server for one test: Xvfb on a free display number, stopped when the
// object goes away.
//
//   XvfbDisplay display(1920, 1080);
//   if (!display.ok()) GTEST_SKIP() << display.error();

#include <memory>
#include <string>

namespace luxa::test {

class ChildProcess;

class XvfbDisplay {
public:
    XvfbDisplay(int width = 1920, int height = 1080, int depth = 24);
    ~XvfbDisplay();

    bool ok() const { return !name_.empty(); }
    const std::string& error() const { return error_; }
    // ":N", for DISPLAY.
    const std::string& name() const { return name_; }

private:
    std::unique_ptr<ChildProcess> server_;
    std::string name_;
    std::string error_;
};

}  // namespace luxa::test
