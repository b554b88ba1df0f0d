// The Debian package as a family laptop gets it: built by CPack from this build, unpacked
// into a temporary root with dpkg, and run from there on a scenario that lies outside the
// source tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/e2e/Command.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool hasTool(const char* name) { return e2e::run(std::string("command -v ") + name).status == 0; }

}  // namespace

TEST(Package, UnpackedIntoAFreshRootTheGameRunsOnItsOwnAssets) {
    if (!hasTool("dpkg") || !hasTool("dpkg-shlibdeps")) GTEST_SKIP() << "dpkg and dpkg-dev are not installed";
    test_support::TempDir temp;
    const fs::path out = temp / "out", root = temp / "root", elsewhere = temp / "elsewhere";
    fs::create_directories(elsewhere);

    const e2e::CommandRun pack = e2e::run(std::string(NURVELO_CPACK) + " --config " + NURVELO_CPACK_CONFIG +
                                          " -G DEB -B " + out.string());
    ASSERT_EQ(pack.status, 0) << pack.output;
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(out))
        if (entry.path().extension() == ".deb") deb = entry.path();
    ASSERT_FALSE(deb.empty()) << pack.output;
    EXPECT_EQ(deb.filename().string().rfind(std::string("nurvelo_") + NURVELO_PROJECT_VERSION + "-", 0), 0u) << deb;

    // The libraries come from dpkg-shlibdeps, the fonts from the package's own list.
    const e2e::CommandRun depends = e2e::run("dpkg-deb --field " + deb.string() + " Depends");
    ASSERT_EQ(depends.status, 0) << depends.output;
    for (const char* needed : {"libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libsqlite3-0", "fonts-sil-andika",
                               "fonts-league-spartan", "fonts-dejavu-core"})
        EXPECT_NE(depends.output.find(needed), std::string::npos) << needed << " in: " << depends.output;

    const e2e::CommandRun unpack = e2e::run("dpkg -x " + deb.string() + " " + root.string());
    ASSERT_EQ(unpack.status, 0) << unpack.output;
    const fs::path program = root / "usr/bin/nurvelo", share = root / "usr/share";
    ASSERT_TRUE(fs::is_regular_file(program));
    // The menu entry, the icon at every theme size, the software centre's page, and the
    // fonts as links into the font packages.
    const std::string entry = readFile(share / "applications/nurvelo.desktop");
    for (const char* line : {"Name=Nurvelo\n", "Exec=nurvelo\n", "Icon=nurvelo\n", "Categories=Education;Game;KidsGame;\n",
                             "Comment=", "Comment[id]="})
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    for (const char* size : {"16x16", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256", "512x512"})
        EXPECT_TRUE(fs::is_regular_file(share / "icons/hicolor" / size / "apps/nurvelo.png")) << size;
    EXPECT_TRUE(fs::is_regular_file(share / "icons/hicolor/scalable/apps/nurvelo.svg"));
    const std::string metainfo = readFile(share / "metainfo/nurvelo.metainfo.xml");
    EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">nurvelo.desktop</launchable>"), std::string::npos);
    EXPECT_NE(metainfo.find("<screenshot type=\"default\">"), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(share / "doc/nurvelo/copyright"));
    // The sharper sets for tall phones and tablets come along.
    for (const char* set : {"nurvelo/2x/mainmenu/b_ujian.png", "nurvelo/3x/mainmenu/b_ujian.png"})
        EXPECT_TRUE(fs::is_regular_file(share / set)) << set;
    for (const char* font : {"nurvelo/font/po.ttf", "nurvelo/flappy/flap.ttf"}) {
        EXPECT_TRUE(fs::is_symlink(share / font)) << font;
        EXPECT_TRUE(fs::is_regular_file(share / font)) << font << " leads nowhere";
    }

    // Played from another folder: the splash, then the main menu, with every picture and
    // sound found in the unpacked tree (a missing one is a warning in the log).
    const fs::path scenario = elsewhere / "menu.txt";
    std::ofstream(scenario) << "wait 0.5\n"
                               "expect-sound sound/tamberlo.mp3\n"
                               "wait 7.7\n"
                               "expect-scene MainMenu\n"
                               "expect-sound sound/title.mp3\n"
                               "expect-log \"runtime: assets from " << (share / "nurvelo").string() << "/\"\n"
                               "print-stats\n";
    const e2e::CommandRun game = e2e::run("cd " + elsewhere.string() + " && " + program.string() +
                                          " --headless --mute --log --script menu.txt");
    EXPECT_EQ(game.status, 0) << game.output;
    EXPECT_EQ(game.output.find("warning:"), std::string::npos) << game.output;
    EXPECT_GT(std::atol(e2e::statsField(game.output, "pictures").c_str()), 5) << game.output;

    const e2e::CommandRun version = e2e::run(program.string() + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, std::string("nurvelo ") + NURVELO_PROJECT_VERSION + "\n");
}
