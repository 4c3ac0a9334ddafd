#pragma once
// Small helpers shared by the model tests.

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "model/ErrorLog.h"

namespace luxa::model::test {

inline void writeText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Collects every error report while it lives (reports may come from the writer
// thread), and restores the previous hook afterwards. Errors this thread
// reported before are forgotten, so each test sees its own first reports.
class CapturedErrors {
public:
    CapturedErrors() {
        forgetRepeatedErrorsForTesting();
        previous_ = setErrorHook([this](const ErrorReport& report) {
            std::lock_guard lock(mutex_);
            reports_.push_back(report);
        });
    }
    ~CapturedErrors() { setErrorHook(std::move(previous_)); }
    CapturedErrors(const CapturedErrors&) = delete;
    CapturedErrors& operator=(const CapturedErrors&) = delete;

    std::vector<ErrorReport> reports() const {
        std::lock_guard lock(mutex_);
        return reports_;
    }
    std::size_t count() const { return reports().size(); }

private:
    mutable std::mutex mutex_;
    std::vector<ErrorReport> reports_;
    ErrorHook previous_;
};

}  // namespace luxa::model::test
