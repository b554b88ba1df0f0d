// The Debian packages as a family laptop gets them: built by CPack from this build, checked
// as a Debian packager checks them, unpacked into a temporary root with dpkg, and run from
// there on a scenario that lies outside the source tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/Command.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary so the bytes come back unchanged. A file that cannot be opened gives an empty
// string, which then fails the searches made on it.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// `command -v` is answered by the shell that `run` starts, and its status is 0 only when the name
// resolves to something it can run.
bool hasTool(const char* name) { return e2e::run(std::string("command -v ") + name).status == 0; }

// The lines of a checker's output that report something (lintian's "E: ...", "W: ...").
std::string reports(const std::string& output) {
    std::istringstream in(output);
    std::string found;
    // "W: nurvelo: some-tag" is kept, while "N: a note" is dropped because N is not in the letter
    // set. The length test comes first so that line[1] and line[2] exist; shorter lines are
    // skipped.
    for (std::string line; std::getline(in, line);)
        if (line.size() > 2 && line[1] == ':' && line[2] == ' ' && std::string("EWIPX").find(line[0]) != std::string::npos)
            found += line + "\n";
    // Each report ends in a newline, and an empty string means nothing was reported, which is what
    // the callers compare with.
    return found;
}

// The packages are shared through static pointers, and the tests only read them, each unpacking
// into a folder of its own. The pointers also carry the outcome of the build: a null temp_ means
// the tools are absent, a null package path means the build failed or left no such package.
class Package : public ::testing::Test {
protected:
    // Both packages, built once for the whole suite.
    static void SetUpTestSuite() {
        // Leaving before temp_ is set is what SetUp later turns into a skip.
        if (!hasTool("dpkg") || !hasTool("dpkg-shlibdeps")) return;
        // Set before CPack runs, so that a failed build is told apart from absent tools and fails
        // the tests instead of skipping them.
        temp_ = new test_support::TempDir;
        const fs::path out = *temp_ / "out";
        const e2e::CommandRun pack = e2e::run(std::string(NURVELO_CPACK) + " --config " + NURVELO_CPACK_CONFIG +
                                              " -G DEB -B " + out.string());
        // Kept before the status is looked at, because SetUp prints it when a package is absent.
        packOutput_ = new std::string(pack.output);
        if (pack.status != 0) return;
        for (const auto& entry : fs::directory_iterator(out)) {
            const std::string name = entry.path().filename().string();
            // The underscore ends the package name in a Debian file name, so
            // "nurvelo-data_1.0-1_all.deb" cannot match "nurvelo_". Finding the prefix with rfind
            // at position 0 is a starts-with test; other entries in the folder match neither.
            if (name.rfind("nurvelo-data_", 0) == 0) data_ = new fs::path(entry.path());
            else if (name.rfind("nurvelo_", 0) == 0) program_ = new fs::path(entry.path());
        }
    }
    // Also runs after an early return from the set-up, where deleting null pointers does nothing.
    // They go back to null because gtest can set the suite up again in the same process, as with
    // --gtest_repeat, and SetUp reads null as not built.
    static void TearDownTestSuite() {
        delete program_;
        delete data_;
        delete packOutput_;
        delete temp_;
        program_ = data_ = nullptr;
        packOutput_ = nullptr;
        temp_ = nullptr;
    }
    // Runs before each test. The skip must come first, since packOutput_ is still null when temp_
    // is. A skip or a failed assertion here keeps the test body from running, so the bodies may
    // dereference program_ and data_.
    void SetUp() override {
        if (!temp_) GTEST_SKIP() << "dpkg and dpkg-dev are not installed";
        ASSERT_TRUE(program_ && data_) << *packOutput_;
    }

    // Asked for a single field, dpkg-deb prints its value alone with a newline, hence the "\n" in
    // the exact comparisons. A failure comes back as text in parentheses, so that it shows up in
    // the message of a failed comparison.
    static std::string field(const fs::path& deb, const std::string& name) {
        const e2e::CommandRun run = e2e::run("dpkg-deb --field " + deb.string() + " " + name);
        return run.status == 0 ? run.output : "(dpkg-deb failed: " + run.output + ")";
    }

    static test_support::TempDir* temp_;
    static std::string* packOutput_;
    static fs::path* program_;
    static fs::path* data_;
};

test_support::TempDir* Package::temp_ = nullptr;
std::string* Package::packOutput_ = nullptr;
fs::path* Package::program_ = nullptr;
fs::path* Package::data_ = nullptr;

TEST_F(Package, TheProgramAndItsDataComeAsTwoPackages) {
    // The "-1" is the Debian revision: project version 1.2.0 gives "nurvelo-data_1.2.0-1_all.deb".
    const std::string version = std::string(NURVELO_PROJECT_VERSION) + "-1";
    EXPECT_EQ(data_->filename().string(), "nurvelo-data_" + version + "_all.deb");
    // Compared only up to the underscore after the version, because the architecture that follows
    // depends on the machine that built it.
    EXPECT_EQ(program_->filename().string().rfind("nurvelo_" + version + "_", 0), 0u) << *program_;
    EXPECT_EQ(field(*data_, "Architecture"), "all\n");
    EXPECT_NE(field(*program_, "Architecture"), "all\n");

    // The libraries come from dpkg-shlibdeps, the rest from each package's own list.
    const std::string depends = field(*program_, "Depends");
    // Searched as substrings, so a version bound after a library's name does no harm. The data
    // package is the exception: its "=" bound is part of the text, which ties the program to the
    // data of the very same version.
    for (const std::string& needed : {std::string("libsdl2-2.0-0"), std::string("libsdl2-mixer-2.0-0"),
                                      std::string("libsqlite3-0"), std::string("fonts-dejavu-core"),
                                      "nurvelo-data (= " + version + ")"})
        EXPECT_NE(depends.find(needed), std::string::npos) << needed << " in: " << depends;
    const std::string dataDepends = field(*data_, "Depends");
    for (const char* needed : {"fonts-sil-andika", "fonts-league-spartan"})
        EXPECT_NE(dataDepends.find(needed), std::string::npos) << needed << " in: " << dataDepends;
    for (const fs::path* deb : {program_, data_}) {
        EXPECT_EQ(field(*deb, "Source"), "nurvelo\n") << *deb;
        EXPECT_EQ(field(*deb, "Homepage").rfind("https://", 0), 0u) << *deb;
        EXPECT_EQ(field(*deb, "Homepage").find("example"), std::string::npos) << *deb;
        EXPECT_EQ(field(*deb, "Maintainer").find("example"), std::string::npos) << *deb;
    }
    // The pictures, sounds and questions are all in the data package.
    const e2e::CommandRun files = e2e::run("dpkg-deb --contents " + program_->string());
    // Paths in the listing start with "./", as they are stored in the package's archive.
    EXPECT_EQ(files.output.find("./usr/share/nurvelo/"), std::string::npos) << files.output;
}

TEST_F(Package, TheDebianCheckersFindNothing) {
    if (!hasTool("lintian")) GTEST_SKIP() << "lintian is not installed";
    if (!NURVELO_HARDENED) GTEST_SKIP() << "a debug or sanitizer build, which goes without the hardening flags";
    // The quotes around '>=pedantic' keep the shell from taking ">" as a redirection.
    const e2e::CommandRun lintian =
        e2e::run("lintian --pedantic --info --display-level '>=pedantic' " + program_->string() + " " + data_->string());
    // The exit status alone does not tell of the milder tags, so the report lines are checked as
    // well.
    EXPECT_EQ(reports(lintian.output), "") << lintian.output;
    EXPECT_EQ(lintian.status, 0) << lintian.output;
}

TEST_F(Package, UnpackedIntoAFreshRootTheGameRunsOnItsOwnAssets) {
    test_support::TempDir temp;
    // `elsewhere` lies beside the unpacked tree and serves as the working folder later, so the
    // game cannot come upon its assets by a path relative to where it was started.
    const fs::path root = temp / "root", elsewhere = temp / "elsewhere";
    fs::create_directories(elsewhere);
    // `dpkg -x` only extracts files: it needs no root rights, checks no dependencies and runs no
    // package scripts. Both packages go into one root, as they would on an installed system.
    for (const fs::path* deb : {program_, data_}) {
        const e2e::CommandRun unpack = e2e::run("dpkg -x " + deb->string() + " " + root.string());
        ASSERT_EQ(unpack.status, 0) << unpack.output;
    }
    // The font packages the data package depends on, as installed.
    fs::create_symlink("/usr/share/fonts", root / "usr/share/fonts");
    const fs::path program = root / "usr/bin/nurvelo", share = root / "usr/share";
    ASSERT_TRUE(fs::is_regular_file(program));

    // The menu entry keeps its name; the software centre's page has a reverse-DNS id.
    const fs::path entry = share / "applications/nurvelo.desktop";
    const std::string text = readFile(entry);
    // Entries ending in "\n" must match to the end of the line, so "Exec=nurvelo --mute" would
    // fail. The two Comment entries only have to be present, whatever their text.
    for (const char* line : {"Name=Nurvelo\n", "Exec=nurvelo\n", "Icon=nurvelo\n", "Comment=", "Comment[id]="})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    const fs::path metainfo = share / "metainfo/id.nurvelo.nurvelo.metainfo.xml";
    const std::string page = readFile(metainfo);
    EXPECT_NE(page.find("<id>id.nurvelo.nurvelo</id>"), std::string::npos) << page;
    // The launchable must repeat the menu entry's file name, which is how a software centre
    // connects the page with the installed program.
    EXPECT_NE(page.find("<launchable type=\"desktop-id\">nurvelo.desktop</launchable>"), std::string::npos);
    if (hasTool("desktop-file-validate")) {
        const e2e::CommandRun check = e2e::run("desktop-file-validate " + entry.string());
        EXPECT_EQ(check.status, 0) << check.output;
        // Hints leave the exit status at 0, so the output has to be empty too.
        EXPECT_EQ(check.output, "") << "hints: " << check.output;
    }
    if (hasTool("appstreamcli")) {
        // --no-net keeps the validation from reaching for the page's web links, so the result does
        // not depend on a connection.
        const e2e::CommandRun check = e2e::run("appstreamcli validate --pedantic --no-net " + metainfo.string());
        EXPECT_EQ(check.status, 0) << check.output;
        EXPECT_EQ(reports(check.output), "") << check.output;
    }
    for (const char* size : {"16x16", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256", "512x512"})
        EXPECT_TRUE(fs::is_regular_file(share / "icons/hicolor" / size / "apps/nurvelo.png")) << size;
    EXPECT_TRUE(fs::is_regular_file(share / "icons/hicolor/scalable/apps/nurvelo.svg"));
    for (const char* package : {"nurvelo", "nurvelo-data"}) {
        EXPECT_TRUE(fs::is_regular_file(share / "doc" / package / "copyright")) << package;
        EXPECT_TRUE(fs::is_regular_file(share / "doc" / package / "changelog.Debian.gz")) << package;
    }
    // The sharper sets for tall phones and tablets come along.
    for (const char* set : {"nurvelo/2x/mainmenu/b_ujian.png", "nurvelo/3x/mainmenu/b_ujian.png"})
        EXPECT_TRUE(fs::is_regular_file(share / set)) << set;
    // The fonts are relative links into the font packages.
    for (const char* font : {"nurvelo/font/po.ttf", "nurvelo/flappy/flap.ttf"}) {
        // Fatal, because read_symlink throws on a path that is not a link.
        ASSERT_TRUE(fs::is_symlink(share / font)) << font;
        // An absolute link would lead out of the unpacked root to the machine's own folders; a
        // relative one is resolved inside it.
        EXPECT_TRUE(fs::read_symlink(share / font).is_relative()) << font << " -> " << fs::read_symlink(share / font);
        // is_regular_file follows links, so this checks that the target exists, by way of the
        // fonts folder linked into the root above.
        EXPECT_TRUE(fs::is_regular_file(share / font)) << font << " leads nowhere";
    }

    // Built with Debian's hardening (unless a debug or sanitizer build) and stripped of the
    // compiler's notes.
    if (hasTool("readelf")) {
        const std::string p = program.string();
        if (NURVELO_HARDENED) {
            EXPECT_NE(e2e::run("readelf -d " + p).output.find("BIND_NOW"), std::string::npos);
            EXPECT_NE(e2e::run("readelf -lW " + p).output.find("GNU_RELRO"), std::string::npos);
            // Fortified calls go to glibc's checking variants, such as __memcpy_chk@GLIBC. -W
            // keeps readelf from cutting long names short.
            EXPECT_NE(e2e::run("readelf --dyn-syms -W " + p).output.find("_chk@"), std::string::npos)
                << "no fortified call";
        }
        EXPECT_EQ(e2e::run("readelf -SW " + p).output.find(".comment"), std::string::npos);
    }

    // Played from another folder: the splash, then the main menu, with every picture and
    // sound found in the unpacked tree (a missing one is a warning in the log).
    const fs::path scenario = elsewhere / "menu.txt";
    // The stream is a temporary, closed at the end of this statement, so the whole scenario is on
    // disk before the game starts. The menu is expected after 0.5 + 7.7 = 8.2 seconds of waiting.
    std::ofstream(scenario) << "wait 0.5\n"
                               "expect-sound sound/tamberlo.mp3\n"
                               "wait 7.7\n"
                               "expect-scene MainMenu\n"
                               "expect-sound sound/title.mp3\n"
                               "expect-log \"runtime: assets from " << (share / "nurvelo").string() << "/\"\n"
                               "print-stats\n";
    // The `cd` comes first because the script is named by a relative path.
    const e2e::CommandRun game = e2e::run("cd " + elsewhere.string() + " && " + program.string() +
                                          " --headless --mute --log --script menu.txt");
    EXPECT_EQ(game.status, 0) << game.output;
    EXPECT_EQ(game.output.find("warning:"), std::string::npos) << game.output;
    // atol gives 0 for the empty string statsField returns when the field is absent, so that case
    // fails here too.
    EXPECT_GT(std::atol(e2e::statsField(game.output, "pictures").c_str()), 5) << game.output;

    const e2e::CommandRun version = e2e::run(program.string() + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, std::string("nurvelo ") + NURVELO_PROJECT_VERSION + "\n");
}

// The manual page formats without a warning and describes every option --help lists, the
// environment, the files and the exit status.
TEST_F(Package, TheManualPageDescribesEveryOption) {
    test_support::TempDir temp;
    const fs::path root = temp / "root";
    ASSERT_EQ(e2e::run("dpkg -x " + program_->string() + " " + root.string()).status, 0);
    const fs::path page = root / "usr/share/man/man6/nurvelo.6.gz";
    ASSERT_TRUE(fs::is_regular_file(page));
    if (hasTool("man")) {
        const e2e::CommandRun man = e2e::run("LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "
                                             "-Tutf8 -Z " + page.string() + " > /dev/null");
        EXPECT_EQ(man.status, 0) << man.output;
        EXPECT_EQ(man.output, "") << man.output;
    }
    std::string roff = e2e::run("gzip -dc " + page.string()).output;
    // Manual pages write a hyphen as "\-". Dropping the backslash turns "\-\-mute" into "--mute",
    // the form --help prints. Each pass removes one match and searches on from the same place, so
    // the loop ends.
    for (size_t at = roff.find("\\-"); at != std::string::npos; at = roff.find("\\-", at)) roff.erase(at, 1);

    // The options the page describes: the first word of each tagged paragraph in bold.
    std::set<std::string> described;
    std::istringstream macros(roff);
    // `previous` is updated in the loop header, which `continue` also passes through, so it holds
    // the line directly before in every case.
    for (std::string line, previous; std::getline(macros, line); previous = line) {
        // ".TP" followed by ".B --seed N" yields "--seed". The prefix test also lets in macros
        // such as .BR and .BI.
        if (previous != ".TP" || line.rfind(".B", 0) != 0) continue;
        std::istringstream words(line);
        std::string macro, option;
        words >> macro >> option;
        described.insert(option);
    }

    const e2e::CommandRun help = e2e::run(std::string(NURVELO_PROGRAM) + " --help");
    ASSERT_EQ(help.status, 0);
    std::istringstream lines(help.output);
    int options = 0;
    for (std::string line; std::getline(lines, line);) {
        const size_t dash = line.find_first_not_of(' ');
        // The npos test must come first: compare throws when its position is past the end, as it
        // would be for an empty or blank line.
        if (dash == std::string::npos || line.compare(dash, 2, "--") != 0) continue;
        // For "  --size WxH" dash is 2 and the next space is at 8, giving the six characters
        // "--size". With no space after the option, the count is huge and substr stops at the end
        // of the line.
        const std::string option = line.substr(dash, line.find(' ', dash) - dash);
        ++options;
        EXPECT_TRUE(described.count(option)) << option << " is not described";
    }
    // Guards the loop above, which would pass with nothing checked if no line of the help were
    // recognised as an option.
    EXPECT_GE(options, 15) << help.output;
    // Looked up after the backslashes before hyphens were removed, so the parts are written here
    // with plain text.
    for (const char* part : {".SH ENVIRONMENT", "NURVELO_SUBMIT_URL", "XDG_DATA_HOME", "XDG_PICTURES_DIR", ".SH FILES",
                             "window.ini", "Pictures/Nurvelo", ".SH EXIT STATUS", ".SH SEE ALSO"})
        EXPECT_NE(roff.find(part), std::string::npos) << part;
}

}  // namespace
