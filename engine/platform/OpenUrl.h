#pragma once
// Opens a link in the user's browser (windowed) or only records it (headless). Every link
// asked for is recorded, for tests.
#include <string>
#include <vector>

namespace engine {

class OpenUrl {
public:
    // True when the link was handed to the system (or recorded, headless).
    static bool open(const std::string& url);
    static std::vector<std::string> opened();
    static void clearRecord();
    // Headless runs only record links; the display sets this when it opens.
    static void setRecordOnly(bool on);
};

}  // namespace engine
