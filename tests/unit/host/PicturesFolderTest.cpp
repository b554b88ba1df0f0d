// The desktop's pictures folder as its settings name it, and copies of shared pictures that
// never replace one already there.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "host/desktop/PicturesFolder.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Checks how a shared picture reaches the desktop's pictures folder: where that folder is, what a
// copy is called, how a copy avoids taken names, and how the folder is shown to people. The tests
// stand alone, and each drives one function of the pictures namespace. The folder search reads its
// variables through a lookup function, so the test hands it a made-up environment. Tests that need
// real files keep them inside a TempDir.
TEST(PicturesFolder, TheUserDirsSettingThenTheVariableThenPictures) {
    test_support::TempDir dir;
    const std::string home = dir / "home";
    struct Case {
        const char* name;
        // Nullopt means that no settings file is written. It is a std::string because the binary
        // case holds zero bytes, where a C string would end.
        std::optional<std::string> userDirs;  // the settings file's text
        bool configHomeSet;    // the file lies under $XDG_CONFIG_HOME, else under ~/.config
        const char* variable;  // XDG_PICTURES_DIR, or null
        std::string expected;
    };
    const auto none = std::nullopt;
    // The setting counts only if its value is quoted at both ends, is absolute or starts with
    // $HOME/, and is not the home folder itself. Otherwise the variable is tried, which must be
    // absolute too, and at last Pictures below home. So $HOME/Gambar without quotes, with the
    // variable at /media/foto, gives /media/foto.
    const Case cases[] = {
        {"the Indonesian desktop's folder", "XDG_PICTURES_DIR=\"$HOME/Gambar\"\n", false, nullptr, home + "/Gambar"},
        {"among the other folders",
         "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"$HOME/Gambar\"\r\n"
         "XDG_VIDEOS_DIR=\"$HOME/Video\"\n",
         false, nullptr, home + "/Gambar"},
        {"under XDG_CONFIG_HOME", "XDG_PICTURES_DIR=\"$HOME/Foto Keluarga\"\n", true, nullptr,
         home + "/Foto Keluarga"},
        {"an absolute folder", "XDG_PICTURES_DIR=\"/srv/gambar\"\n", false, nullptr, "/srv/gambar"},
        {"the setting wins over the variable", "XDG_PICTURES_DIR=\"$HOME/Gambar\"\n", false, "/tmp/lain",
         home + "/Gambar"},
        {"a quote in the name", "XDG_PICTURES_DIR=\"$HOME/Gambar \\\"baru\\\"\"\n", false, nullptr,
         home + "/Gambar \"baru\""},
        {"the last line counts", "XDG_PICTURES_DIR=\"$HOME/Lama\"\nXDG_PICTURES_DIR=\"$HOME/Baru\"\n", false,
         nullptr, home + "/Baru"},
        {"no settings file: the variable", none, false, "/media/foto", "/media/foto"},
        {"no settings file, no variable", none, false, nullptr, home + "/Pictures"},
        {"a line without quotes", "XDG_PICTURES_DIR=$HOME/Gambar\n", false, "/media/foto", "/media/foto"},
        {"a line with one quote", "XDG_PICTURES_DIR=\"$HOME/Gambar\n", false, nullptr, home + "/Pictures"},
        {"a relative folder", "XDG_PICTURES_DIR=\"Gambar\"\n", false, nullptr, home + "/Pictures"},
        {"another variable than HOME", "XDG_PICTURES_DIR=\"$HOMEPATH/Gambar\"\n", false, nullptr,
         home + "/Pictures"},
        {"the home folder itself (turned off)", "XDG_PICTURES_DIR=\"$HOME/\"\n", false, nullptr, home + "/Pictures"},
        {"no pictures line", "XDG_MUSIC_DIR=\"$HOME/Musik\"\n", false, nullptr, home + "/Pictures"},
        {"a relative variable", none, false, "Gambar", home + "/Pictures"},
        {"binary junk", std::string("\x89PNG\r\n\x1a\n\0\0", 10), false, nullptr, home + "/Pictures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one TempDir, so a settings file left by the case before would answer for
        // a case that has none.
        fs::remove_all(dir / "home");
        fs::remove_all(dir / "config");
        const std::string config = c.configHomeSet ? dir / "config" : home + "/.config";
        // dir.write gets a name relative to the TempDir, so the absolute config path is cut back
        // to home/.config or config first.
        if (c.userDirs) dir.write(fs::path(config).lexically_relative(dir.path()).string() + "/user-dirs.dirs", *c.userDirs);
        std::map<std::string, std::string> env{{"HOME", home}};
        if (c.configHomeSet) env["XDG_CONFIG_HOME"] = config;
        if (c.variable) env["XDG_PICTURES_DIR"] = c.variable;
        const auto lookup = [&env](const std::string& name) -> std::optional<std::string> {
            auto it = env.find(name);
            if (it == env.end()) return std::nullopt;
            return it->second;
        };
        EXPECT_EQ(pictures::userFolder(lookup), fs::path(c.expected));
    }
}

TEST(PicturesFolder, ACertificateCopyGetsTheTimeAndAQuestionKeepsItsName) {
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so tm_mon 1 is February and the date reads
    // 2024-02-03. The one-digit values show the padding: 9, 5 and 7 become 09.05.07.
    local.tm_year = 2024 - 1900;
    local.tm_mon = 1;
    local.tm_mday = 3;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 7;
    struct Case {
        const char* name;
        const char* expected;
    };
    // A name that already ends in an underscore gets no second one before the time.
    for (const Case c : {Case{"SertifikatMadrasah_.png", "SertifikatMadrasah_2024-02-03_09.05.07.png"},
                         Case{"Sertifikat.png", "Sertifikat_2024-02-03_09.05.07.png"},
                         Case{"screenshot_3220241067.png", "screenshot_3220241067.png"}}) {
        EXPECT_EQ(pictures::copyName(c.name, local), c.expected) << c.name;
    }
}

TEST(PicturesFolder, ACopyNeverReplacesAPictureAlreadyThere) {
    test_support::TempDir dir;
    const fs::path folder = dir / "Gambar/Nurvelo";  // made by the first copy
    const std::string first = dir.write("a.png", "first"), second = dir.write("b.png", "second");
    std::error_code ec;
    EXPECT_EQ(pictures::copyWithoutReplacing(first, folder, "soal.png", ec), folder / "soal.png");
    // The name is taken, so a number goes before the extension, counting from 2. The next call
    // finds 2 taken as well and moves on to 3, although it copies the same picture again: equal
    // content is not reused.
    EXPECT_EQ(pictures::copyWithoutReplacing(second, folder, "soal.png", ec), folder / "soal-2.png");
    EXPECT_EQ(pictures::copyWithoutReplacing(second, folder, "soal.png", ec), folder / "soal-3.png");
    EXPECT_FALSE(ec);
    EXPECT_EQ(test_support::readFile((folder / "soal.png").string()), "first");
    EXPECT_EQ(test_support::readFile((folder / "soal-2.png").string()), "second");

    // A missing picture copies nothing and leaves nothing behind.
    EXPECT_FALSE(pictures::copyWithoutReplacing(dir / "absent.png", folder, "kosong.png", ec));
    EXPECT_TRUE(ec);
    // A file left here would make the name count as taken for the next copy.
    EXPECT_FALSE(fs::exists(folder / "kosong.png"));
    // A file where the folder should be.
    dir.write("berkas", "x");
    EXPECT_FALSE(pictures::copyWithoutReplacing(first, dir / "berkas", "soal.png", ec));
    EXPECT_TRUE(ec);
}

// A notice names the folder below the home folder, never the home folder itself.
TEST(PicturesFolder, ANoticeNamesTheFolderBelowHome) {
    struct Case {
        const char *folder, *home, *shown;
    };
    // Paths are tidied before they are compared: a slash at the end makes no difference, and
    // foto/../Gambar shrinks to Gambar. Outside home, or with an empty home, the full folder is
    // shown.
    for (const Case& c : {Case{"/home/ani/Gambar/Nurvelo", "/home/ani", "Gambar/Nurvelo"},
                          Case{"/home/ani/Pictures/Nurvelo/", "/home/ani/", "Pictures/Nurvelo"},
                          Case{"/home/ani/./foto/../Gambar/Nurvelo", "/home/ani", "Gambar/Nurvelo"},
                          Case{"/home/ani/Nurvelo", "/home/ani", "Nurvelo"},
                          // A folder whose name only begins like the home folder's lies elsewhere.
                          Case{"/home/anita/Gambar/Nurvelo", "/home/ani", "/home/anita/Gambar/Nurvelo"},
                          Case{"/media/foto/Nurvelo", "/home/ani", "/media/foto/Nurvelo"},
                          Case{"/home/ani/Gambar/Nurvelo", "", "/home/ani/Gambar/Nurvelo"}}) {
        EXPECT_EQ(pictures::folderForPeople(c.folder, c.home), c.shown) << c.folder << " under " << c.home;
    }
}

}  // namespace
