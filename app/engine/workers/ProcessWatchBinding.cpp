/*
 * Asks the process library which of the given executables are running. The names are joined into
 * one request and copied into a task-allocated buffer; the answer is copied out, freed, checked as
 * UTF-8 and split into names again. A missing or malformed answer becomes an exception, not an
 * empty result.
 */
#include "engine/workers/ProcessWatchBinding.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace luxa::engine {

std::string joinExeNames(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The literal is two backslash characters between names, whereas splitExeNames cuts
        // answers at each single one.
        if (i > 0) out += "\\\\";
        out += names[i];
    }
    return out;
}

std::vector<std::string> splitExeNames(std::string_view answer) {
    if (!answer.empty() && answer.back() == '\\') answer.remove_suffix(1);
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t cut = answer.find('\\', start);
        if (cut == std::string_view::npos) {
            parts.emplace_back(answer.substr(start));
            return parts;
        }
        parts.emplace_back(answer.substr(start, cut - start));
        start = cut + 1;
    }
}

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            code = c & 0x07;
        } else {
            return false;
        }
        // Checked before the continuation bytes are read, so a sequence cut off at the end never
        // reads past the text.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are malformed.
        static constexpr std::uint32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kMinimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

ProcessWatchBinding::ProcessWatchBinding(Opener opener) : opener_(std::move(opener)) {
    if (!opener_) opener_ = [] { return std::make_unique<NativeProcessLibrary>(); };
}

ProcessLibrary& ProcessWatchBinding::library() {
    if (!library_) library_ = opener_();
    return *library_;
}

std::vector<std::string> ProcessWatchBinding::findRunningExes(const std::vector<std::string>& names) {
    const std::string request = joinExeNames(names);
    // Opened before the buffer is allocated, so an opener that throws leaves nothing to free.
    ProcessLibrary& lib = library();
    // The extra zeroed byte is the terminator, since memcpy copies only the characters.
    char* buffer = taskAllocZeroed(request.size() + 1);
    std::memcpy(buffer, request.data(), request.size());
    char* answer = nullptr;
    try {
        answer = lib.findProcessExe(buffer);
    } catch (...) {
        taskFree(buffer);
        throw;
    }
    taskFree(buffer);
    if (answer == nullptr) throw std::runtime_error("procwatch gave no answer");
    // The copy lets the library's answer be freed before the checks below can throw.
    const std::string text(answer);
    taskFree(answer);
    if (!isValidUtf8(text)) throw std::runtime_error("procwatch answered with malformed UTF-8");
    return splitExeNames(text);
}

}  // namespace luxa::engine
