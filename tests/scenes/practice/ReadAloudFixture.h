#pragma once
// A device whose texts have read-aloud clips of their own, and what was heard of them.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PracticeFixture.h"
#include "engine/audio/Audio.h"
#include "engine/platform/FileUtils.h"

namespace practice_test {

// Gives each text (and the letters A to D) a clip of its own in the device's assets, all of
// `seconds`; the files are a real clip of the game, copied.
inline void speakable(Device& device, const std::vector<std::string>& texts, float seconds = 1.0f) {
    const fs::path root(device.assets);
    fs::create_directories(root / "baca");
    const fs::path source =
        fs::path(engine::FileUtils::defaultSearchPaths().front()) / "sound" / "click.mp3";
    auto group = [&](const std::vector<std::string>& names, const std::string& prefix) {
        std::string json = "{";
        for (size_t k = 0; k < names.size(); ++k) {
            const std::string file = "baca/" + prefix + std::to_string(k) + ".mp3";
            fs::copy_file(source, root / file, fs::copy_options::overwrite_existing);
            json += (k ? "," : "") + ("\"" + names[k] + "\":{\"file\":\"" + file +
                                      "\",\"seconds\":" + std::to_string(seconds) + "}");
        }
        return json + "}";
    };
    std::ofstream(root / "baca" / "index.json")
        << "{\"texts\":" << group(texts, "t") << ",\"letters\":" << group({"A", "B", "C", "D"}, "l")
        << "}";
}

// The read-aloud clips played since the records were last cleared, in order.
inline std::vector<std::string> heard() {
    std::vector<std::string> files;
    for (const auto& r : engine::Audio::instance().records())
        if (r.file.rfind("baca/", 0) == 0) files.push_back(r.file);
    return files;
}

}  // namespace practice_test
