/*
 * Checks FileUtils against real files in temporary folders: how an asset name resolves through the
 * ordered search paths, how files are read and replaced whole, and where the writable folder lies.
 * The fixture hands each test its own FileUtils and three folders, which the tests fill before
 * asking for files by name. Warnings go to the process-wide Log, which is cleared before each
 * test. Several tests then compare exact warning totals, so adding a failing lookup or write to
 * one of them can change its expected numbers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/TempDir.h"
#include "tests/support/Warnings.h"

namespace {

using engine::FileUtils;
using engine::Log;
using test_support::readFile;
using test_support::ScopedEnv;
using test_support::TempDir;

using test_support::warningsNaming;

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::clear();
        // This becomes the last folder of the default writable path, so the expectations ending in
        // "nurvelo/" further down depend on it.
        files.setAppFolderName("nurvelo");
    }

    TempDir assets, generated, override_;
    FileUtils files;  // a private instance; the shared one is left to the rest of the program
};

TEST_F(FileUtilsTest, DefaultSearchPathsPutTheAssetTreeBeforeGeneratedAssets) {
    auto paths = FileUtils::defaultSearchPaths();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0], std::string(NURVELO_ASSET_DIR) + "/");
    EXPECT_EQ(paths[1], std::string(NURVELO_GENERATED_DIR) + "/");
    // A new instance starts out with the default list, before anyone sets a path.
    EXPECT_EQ(files.searchPaths(), paths);
}

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderAndAFrontPathWins) {
    assets.write("both.txt", "from assets");
    generated.write("both.txt", "from generated");
    // Present only in the second folder, so finding it shows that a miss in the first folder moves
    // the search on.
    generated.write("font/only-generated.txt", "font");
    override_.write("both.txt", "from override");
    // Given without the trailing slash, as a command line would.
    files.setSearchPaths({assets.path(), generated.path().substr(0, generated.path().size() - 1)});

    EXPECT_EQ(files.fullPathFor("both.txt"), assets / "both.txt");
    // The slash cut off above has to be put back, or the folder and the name would run together.
    EXPECT_EQ(files.fullPathFor("font/only-generated.txt"), generated / "font/only-generated.txt");

    files.addSearchPath(override_.path(), /*front=*/true);  // what --assets does
    EXPECT_EQ(files.readText("both.txt"), "from override");
    // The front folder has no such file, so the search still falls through to the last one.
    EXPECT_EQ(files.fullPathFor("font/only-generated.txt"), generated / "font/only-generated.txt");

    // Adding a path again moves it instead of listing it twice.
    files.addSearchPath(assets.path(), /*front=*/true);
    // The list went from assets, generated to override, assets, generated, and now to assets,
    // override, generated: three entries, not four.
    EXPECT_EQ(files.searchPaths().size(), 3u);
    EXPECT_EQ(files.readText("both.txt"), "from assets");
    EXPECT_TRUE(Log::warnings().empty());
}

TEST_F(FileUtilsTest, AbsolutePathsAreUsedAsTheyAreNotSearched) {
    std::string outside = override_.write("here.txt", "direct");
    // Dropping the leading slash makes the name relative, so this copy sits exactly where joining
    // the absolute path to the search path would lead. Reading "shadow" below would mean the path
    // had been searched.
    assets.write(outside.substr(1), "shadow");  // the same name below a search path
    files.setSearchPaths({assets.path()});
    EXPECT_EQ(files.fullPathFor(outside), outside);
    EXPECT_EQ(files.readText(outside), "direct");
}

TEST_F(FileUtilsTest, AFoundPathUnderARelativeSearchPathReadsAgain) {
    namespace fs = std::filesystem;
    assets.write("datasoal.plist", "index");
    override_.write("front.txt", "front");
    // The working folder belongs to the whole process, so it is put back before any lookup is
    // made.
    const fs::path before = fs::current_path();
    // Relative as a command line gives them: the folder itself, and a sibling through "..".
    fs::current_path(assets.path());
    files.setSearchPaths({"."});
    // The folder path ends in a slash, so parent_path() only strips that and filename() then gives
    // the folder's own name: "/tmp/b/" becomes "/tmp/b", then "b", then "../b". This needs both
    // temporary folders to share one parent.
    files.addSearchPath("../" + fs::path(override_.path()).parent_path().filename().string(), /*front=*/true);
    // From here on "." means another folder, so the lookups below succeed only if the search paths
    // were resolved when they were given.
    fs::current_path(before);
    // Only the first element spells out std::tuple; the element type is deduced from it and the
    // second braced list converts to it.
    for (const auto& [name, dir, text] : {std::tuple{"datasoal.plist", &assets, "index"}, {"front.txt", &override_, "front"}}) {
        const std::string found = files.fullPathFor(name);
        EXPECT_EQ(found, *dir / name);
        EXPECT_EQ(files.readText(found), text);  // a reader handed the found path
    }
    EXPECT_TRUE(Log::warnings().empty());
}

TEST_F(FileUtilsTest, MissingAssetIsWarnedAboutOnceNamingTheFile) {
    files.setSearchPaths({assets.path()});
    EXPECT_FALSE(files.isFileExist("sounds/absent.mp3"));  // asking is silent
    EXPECT_EQ(Log::warningCount(), 0u);

    EXPECT_EQ(files.fullPathFor("sounds/absent.mp3"), "");
    EXPECT_EQ(files.readBytes("sounds/absent.mp3"), std::nullopt);
    EXPECT_EQ(files.readText("sounds/absent.mp3"), std::nullopt);
    // Three failed calls through three different methods share one warning, so the record of what
    // was already reported goes by file name, not by call.
    EXPECT_EQ(warningsNaming("sounds/absent.mp3"), 1u);

    EXPECT_EQ(files.fullPathFor("other.png"), "");
    EXPECT_EQ(warningsNaming("other.png"), 1u);
    EXPECT_EQ(Log::warningCount(), 2u);

    // Once it appears it is found, with no further warning.
    assets.write("sounds/absent.mp3", "x");
    // A miss is not remembered as an answer: the folders are looked at again on the next call.
    EXPECT_EQ(files.fullPathFor("sounds/absent.mp3"), assets / "sounds/absent.mp3");
    EXPECT_EQ(Log::warningCount(), 2u);
}

TEST_F(FileUtilsTest, DirectoryIsNotAFile) {
    std::filesystem::create_directories(assets / "pictures");
    files.setSearchPaths({assets.path()});
    EXPECT_FALSE(files.isFileExist("pictures"));
    EXPECT_EQ(files.fullPathFor("pictures"), "");
}

TEST_F(FileUtilsTest, WriteReplacesTheFileWholeAndLeavesNoTemporaryBehind) {
    std::string path = assets / "save.xml";
    // Long first, short second: if the new bytes were laid over the old file without replacing it,
    // 99,995 old characters would remain after "short".
    std::string first(100000, 'a');
    ASSERT_TRUE(files.writeBytes(path, first.data(), first.size()));
    EXPECT_EQ(readFile(path), first);

    std::string second = "short";
    ASSERT_TRUE(files.writeBytes(path, second.data(), second.size()));
    EXPECT_EQ(readFile(path), second);

    // Zero bytes is a valid write that leaves an empty file, not a failure.
    ASSERT_TRUE(files.writeBytes(path, "", 0));
    EXPECT_EQ(readFile(path), "");

    size_t entries = 0;
    // A temporary file left beside the target would show up here as a second entry.
    for (const auto& e : std::filesystem::directory_iterator(assets.path())) {
        ++entries;
        EXPECT_EQ(e.path().filename(), "save.xml");
    }
    EXPECT_EQ(entries, 1u);
    EXPECT_EQ(Log::warningCount(), 0u);
}

TEST_F(FileUtilsTest, FailedWriteIsLoggedAndLeavesNoTemporaryBehind) {
    // A folder stands where the file should go, so the final rename must fail.
    std::filesystem::create_directories(assets / "taken/inside");
    EXPECT_FALSE(files.writeBytes(assets / "taken", "data", 4));
    EXPECT_TRUE(std::filesystem::is_directory(assets / "taken/inside"));
    // Missing parent folders are not created by writeBytes; the write fails instead.
    EXPECT_FALSE(files.writeBytes(assets / "no/such/folder/file.txt", "data", 4));
    EXPECT_FALSE(files.writeBytes("", "data", 4));
    // One warning for each of the three failed writes, the empty path included.
    EXPECT_EQ(Log::warningCount(), 3u);
    EXPECT_EQ(warningsNaming(assets / "taken"), 1u);

    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(assets.path()))
        ++entries;
    EXPECT_EQ(entries, 1u);  // only the folder "taken"
}

TEST_F(FileUtilsTest, WritablePathFollowsDataHomeHomeAndTheDataDirOption) {
    TempDir home, dataHome;
    struct Case {
        const char* name;
        const char* xdg;  // null: unset
        std::string expected;
    };
    const Case cases[] = {
        {"data home set", dataHome.path().c_str(), dataHome / "nurvelo/"},
        {"data home unset", nullptr, home / ".local/share/nurvelo/"},
        {"relative data home ignored", "relative/dir", home / ".local/share/nurvelo/"},
    };
    // Stays in force to the end of the test, so the last check below also resolves against this
    // home folder.
    ScopedEnv homeEnv("HOME", home.path().c_str());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdg);
        // The same instance gives a different answer as the variable changes, so the default path
        // must not be kept from an earlier call.
        EXPECT_EQ(files.getWritablePath(), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));  // made on first use
    }

    // --data-dir, relative to the working folder, is fixed as an absolute path at once.
    std::string cwd = std::filesystem::current_path().string();
    std::filesystem::current_path(home.path());
    files.setWritablePath("player/one");
    std::filesystem::current_path(cwd);
    EXPECT_EQ(files.getWritablePath(), home / "player/one/");
    EXPECT_TRUE(std::filesystem::is_directory(home / "player/one"));

    // An empty string drops the override and brings back the path derived from the environment.
    files.setWritablePath("");
    // The loop's setting has gone out of scope, so the variable is unset again here; a value from
    // the environment running the tests would otherwise win over HOME.
    ScopedEnv xdgEnv("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(files.getWritablePath(), home / ".local/share/nurvelo/");
}

}  // namespace
