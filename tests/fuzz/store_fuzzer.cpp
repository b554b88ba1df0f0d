// A settings store file as found on a device (any bytes: a store, a damaged one, anything
// else): never a crash, the store opens with what it can read, and what it leaves behind is a
// whole store that the next start opens as it is and that keeps a new write.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/SettingsStore.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    // One folder for the whole run, removed with what is in it when the run ends.
    static const struct Folder {
        Folder() {
            std::string pattern = (std::filesystem::temp_directory_path() / "nurvelo-store-fuzz-XXXXXX").string();
            if (::mkdtemp(pattern.data())) path = pattern;
        }
        ~Folder() {
            std::error_code ec;
            if (!path.empty()) std::filesystem::remove_all(path, ec);
        }
        std::string path;
    } run;
    FUZZ_CHECK(!run.path.empty(), "no folder for the store under %s", std::filesystem::temp_directory_path().c_str());
    const std::string& folder = run.path;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/settings.sqlite";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    bool damaged = false;
    {
        engine::SettingsStore store;
        store.setDamagedNotice([&] { damaged = true; });
        FUZZ_CHECK(store.open(file), "a store file that can be written does not open for writing");
        store.getText("username", "username");
        store.getInt("hint", 20);
        FUZZ_CHECK(store.setInt("fuzz_marker", 41), "a write to the opened store failed");
    }
    FUZZ_CHECK(damaged == std::filesystem::exists(file + ".corrupt-1"),
               "the damaged notice (%d) does not match the file set aside", damaged);

    bool damagedAgain = false;
    engine::SettingsStore again;
    again.setDamagedNotice([&] { damagedAgain = true; });
    FUZZ_CHECK(again.open(file), "the store left behind does not open for writing");
    FUZZ_CHECK(!damagedAgain, "the store left behind is damaged itself");
    FUZZ_CHECK(again.getInt("fuzz_marker") == 41, "the write before the restart is lost");
    return 0;
}
