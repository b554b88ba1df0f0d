#pragma once
// How many logged warnings mention `text` (a file name, an entry, a problem).
#include <string>

#include "engine/base/Log.h"

namespace test_support {

inline size_t warningsNaming(const std::string& text) {
    size_t n = 0;
    for (const auto& line : engine::Log::warnings()) {
        if (line.find(text) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace test_support
