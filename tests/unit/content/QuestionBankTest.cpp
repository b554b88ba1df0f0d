/*
 * Runs the question loader against a throw-away folder of property lists and a fresh settings
 * store, and checks the level table, the questions and the log. Each test writes an index,
 * datasoal.plist, whose entries name question files, then calls LoadCompletionTable or
 * QuestionBank and compares what comes back. The loader reaches its files through the FileUtils
 * search paths, and its solved flags through StoredKeys, which needs the store open. These
 * singletons, the log and MyHelper::data_score are shared by the whole process, so the fixture
 * sets them up before a test and puts the search paths back afterwards.
 */
#include "content/QuestionBank.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/MyHelper.h"
#include "content/StoredKeys.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "tests/support/TempDir.h"
#include "tests/support/Warnings.h"

namespace fs = std::filesystem;

namespace {

// A throw-away asset tree and store.
class ContentFixture : public ::testing::Test {
protected:
    // The old search paths are saved before they are replaced, as TearDown restores them from
    // savedPaths_. The new list holds the temporary folder alone, so a file a test did not write
    // cannot be found among the real assets.
    void SetUp() override {
        dir_ = temp_.path();
        fs::create_directories(dir_ / "soal");
        savedPaths_ = engine::FileUtils::instance().searchPaths();
        engine::FileUtils::instance().setSearchPaths({dir_.string() + "/"});
        engine::FileUtils::instance().resetWarnings();
        engine::SettingsStore::instance().open((dir_ / "settings.sqlite").string());
        engine::Log::clear();
        MyHelper::data_score.clear();
    }
    // The fixture's members are destroyed after this runs, so the store is closed while temp_
    // still exists.
    void TearDown() override {
        engine::SettingsStore::instance().close();
        engine::FileUtils::instance().setSearchPaths(savedPaths_);
        MyHelper::data_score.clear();
    }

    // Takes a path relative to the temporary folder and the body without its plist wrapper. The
    // stream is a temporary, closed at the end of the statement, so the file is complete before
    // the loader opens it. A stream makes no folders, which is why SetUp creates soal first.
    void write(const std::string& name, const std::string& body) {
        std::ofstream(dir_ / name) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n"
                                   << body << "\n</plist>\n";
    }

    // An index entry with all four keys present. The arguments go in unescaped, so they must hold
    // no "<" or "&".
    static std::string subject(const std::string& file, const std::string& name) {
        return "<dict><key>soal</key><string>" + file + "</string><key>nama_mapel</key><string>" + name +
               "</string><key>icon</key><string>mapel/x.png</string><key>suara</key><string>sound/x.mp3</string></dict>";
    }
    // Only the question's text varies. The right answer has a key of its own, and the jawaban
    // array holds just the wrong ones.
    static std::string question(const std::string& text) {
        return "<dict><key>pertanyaan</key><string>" + text +
               "</string><key>jawaban_benar</key><string>benar</string><key>jawaban</key><array>"
               "<dict><key>teks</key><string>salah 1</string></dict><dict><key>teks</key><string>salah 2</string></dict>"
               "</array></dict>";
    }
    static std::string questions(int n) {
        std::string all = "<array>";
        for (int i = 0; i < n; ++i) all += question("soal " + std::to_string(i));
        return all + "</array>";
    }

    test_support::TempDir temp_;
    fs::path dir_;
    std::vector<std::string> savedPaths_;
};

// Each subject gives a group of digits, one per question in its file, joined by "#". Flags at
// (0,1) and (2,0) turn "000#00#0000" into "010#00#1000". The flag at (1,5) lies past the two
// questions of subject 1, so the count is 2 although three flags are set.
TEST_F(ContentFixture, LevelStringAndCounterFollowTheStoredDoneKeys) {
    write("datasoal.plist", "<array>" + subject("soal/a.plist", "A") + subject("soal/b.plist", "B") +
                                subject("soal/c.plist", "C") + "</array>");
    write("soal/a.plist", questions(3));
    write("soal/b.plist", questions(2));
    write("soal/c.plist", questions(4));
    StoredKeys::setDone(0, 1, true);
    StoredKeys::setDone(2, 0, true);
    StoredKeys::setDone(1, 5, true);  // beyond the file: never read

    std::string levels;
    EXPECT_EQ(LoadCompletionTable(levels, MyHelper::data_score), 2);
    EXPECT_EQ(levels, "010#00#1000");
    EXPECT_TRUE(engine::Log::contains("Data Level DB = 010#00#1000"));
    EXPECT_TRUE(engine::Log::contains("Jumlah Level Opened = 2"));
    EXPECT_EQ(MyHelper::data_score, (std::vector<std::vector<int>>{{0, 1, 0}, {0, 0}, {1, 0, 0, 0}}));
    // Well-formed content must load without a warning, even with a stored flag that has no
    // question.
    EXPECT_EQ(engine::Log::warningCount(), 0u);
}

TEST_F(ContentFixture, OneSubjectHasNoSeparatorAndAnEmptyFileAnEmptyRow) {
    write("datasoal.plist", "<array>" + subject("soal/a.plist", "A") + "</array>");
    write("soal/a.plist", "<array/>");
    // The string starts with old text to show that the loader replaces it and does not append.
    std::string levels = "stale";
    EXPECT_EQ(LoadCompletionTable(levels, MyHelper::data_score), 0);
    EXPECT_EQ(levels, "");
    ASSERT_EQ(MyHelper::data_score.size(), 1u);
    EXPECT_TRUE(MyHelper::data_score[0].empty());
}

TEST_F(ContentFixture, QuestionsKeepTheirOptionsInSourceOrder) {
    write("datasoal.plist", "<array>" + subject("soal/a.plist", "Wudhu") + "</array>");
    // The first question carries an image and the second, built by the helper, has none, so both
    // states of the optional field are covered.
    write("soal/a.plist",
          "<array><dict><key>pertanyaan</key><string>Apa?</string><key>image</key><string>soal/g.png</string>"
          "<key>jawaban_benar</key><string>Ini</string><key>jawaban</key><array><dict><key>teks</key>"
          "<string>Itu</string></dict></array></dict>" +
              question("kedua") + "</array>");
    const auto q = QuestionBank::question(0, 0);
    ASSERT_TRUE(q);
    EXPECT_TRUE(q->valid);
    EXPECT_EQ(q->image.value_or(""), "soal/g.png");
    // The right answer comes first and the wrong ones follow in file order, so index 0 is the
    // correct option.
    EXPECT_EQ(q->options(), (std::vector<std::string>{"Ini", "Itu"}));
    EXPECT_FALSE(QuestionBank::question(0, 1)->image);
    // The file holds questions 0 and 1, so index 2 is one past the end. That and an unknown
    // subject both give an empty result.
    EXPECT_FALSE(QuestionBank::question(0, 2));
    EXPECT_FALSE(QuestionBank::question(3, 0));
    EXPECT_EQ(QuestionBank::subject(0)->nama_mapel, "Wudhu");
}

// One level takes 7 characters to open and 8 to close, hence the 15 in the reserve: depth 200000
// makes 3,000,000 characters.
std::string nested(int depth) {
    std::string text;
    text.reserve(static_cast<size_t>(depth) * 15);
    for (int i = 0; i < depth; ++i) text += "<array>";
    for (int i = 0; i < depth; ++i) text += "</array>";
    return text;
}

// An index that cannot be used gives no rows at all. A fault in one entry or its question file
// still gives that subject a row, with no levels in it.
TEST_F(ContentFixture, MalformedContentIsNamedInTheLogAndReadAsEmpty) {
    struct Case {
        const char* what;
        // Body of datasoal.plist; empty means the file is not written.
        std::string index;
        std::string file;  // body of soal/a.plist ("" = no file)
        // Text that at least one warning must contain, so the log names the file at fault.
        std::string logged;
        int subjects;  // rows the table gets
        int levels;    // entries of row 0
    };
    const Case cases[] = {
        {"index missing", "", "", "datasoal.plist", 0, 0},
        {"index root not a list", "<dict/>", "", "datasoal.plist: the root is not an array (found dictionary)", 0, 0},
        {"question file missing", "<array>" + subject("soal/a.plist", "A") + "</array>", "", "soal/a.plist", 1, 0},
        {"question root not a list", "<array>" + subject("soal/a.plist", "A") + "</array>", "<string>x</string>",
         "soal/a.plist: the root is not an array (found string)", 1, 0},
        {"subject entry not a dictionary", "<array><string>soal/a.plist</string></array>", "",
         "datasoal.plist: entry 0 is not a dictionary (found string)", 1, 0},
        {"subject without soal",
         "<array><dict><key>nama_mapel</key><string>A</string><key>icon</key><string>i</string><key>suara</key>"
         "<string>s</string></dict></array>",
         "", "datasoal.plist: entry 0 has no \"soal\"", 1, 0},
        {"soal of the wrong type",
         "<array><dict><key>soal</key><integer>3</integer><key>nama_mapel</key><string>A</string><key>icon</key>"
         "<string>i</string><key>suara</key><string>s</string></dict></array>",
         "", "datasoal.plist: entry 0: \"soal\" is not a string (found integer)", 1, 0},
        {"not a plist at all", "<array>" + subject("soal/a.plist", "A") + "</array>", "garbage <<<", "soal/a.plist", 1, 0},
        // 3 MB of nesting overflowed the stack inside the property-list library at start-up.
        {"index nested 200000 deep", nested(200000), "", "datasoal.plist: nested deeper than 256 levels", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one folder, so the files of the previous case must go first; otherwise a
        // "missing" case would read them. Removing a file that is not there is no error.
        fs::remove(dir_ / "datasoal.plist");
        fs::remove(dir_ / "soal/a.plist");
        if (!c.index.empty()) write("datasoal.plist", c.index);
        if (!c.file.empty()) {
            // Written raw, because write() would wrap it in a valid header and plist element.
            if (c.file.rfind("garbage", 0) == 0) {
                std::ofstream(dir_ / "soal/a.plist") << c.file;
            } else {
                write("soal/a.plist", c.file);
            }
        }
        engine::FileUtils::instance().resetWarnings();
        // Cleared for each case, so that a warning found below was raised by this case.
        engine::Log::clear();
        MyHelper::data_score.clear();
        std::string levels;
        EXPECT_EQ(LoadCompletionTable(levels, MyHelper::data_score), 0);
        // This must stop the test on a mismatch, as the next check reads row 0.
        ASSERT_EQ(MyHelper::data_score.size(), static_cast<size_t>(c.subjects));
        if (c.subjects > 0) {
            EXPECT_EQ(MyHelper::data_score[0].size(), static_cast<size_t>(c.levels));
        }
        EXPECT_GT(test_support::warningsNaming(c.logged), 0u) << "no warning contains: " << c.logged;
    }
}

// Two degrees of damage are told apart. Without a right answer the question is invalid but stays
// in the list; with one bad wrong answer, only that answer is dropped and the question remains
// valid.
TEST_F(ContentFixture, AMalformedQuestionKeepsItsPlaceAndIsMarkedInvalid) {
    write("datasoal.plist", "<array>" + subject("soal/a.plist", "A") + "</array>");
    write("soal/a.plist",
          "<array><dict><key>pertanyaan</key><string>tanpa jawaban</string></dict>"
          "<dict><key>pertanyaan</key><string>x</string><key>jawaban_benar</key><string>y</string><key>jawaban</key>"
          "<array><dict><key>bukan</key><string>z</string></dict><dict><key>teks</key><string>w</string></dict>"
          "</array></dict></array>");
    const auto all = QuestionBank::questions("soal/a.plist");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_FALSE(all[0].valid);
    EXPECT_TRUE(engine::Log::contains("soal/a.plist: entry 0 has no \"jawaban_benar\""));
    EXPECT_TRUE(all[1].valid);
    EXPECT_EQ(all[1].jawaban, (std::vector<std::string>{"w"}));
    EXPECT_TRUE(engine::Log::contains("soal/a.plist: entry 1: wrong answer 0 has no \"teks\" string"));
    std::string levels;
    LoadCompletionTable(levels, MyHelper::data_score);
    // The invalid question still takes a digit. Were it skipped, the second question would move to
    // index 0 and pick up the solved flag of another level.
    EXPECT_EQ(levels, "00");
}

}  // namespace
