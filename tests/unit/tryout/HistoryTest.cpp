/*
 * Checks how stored exam history is read: a row of riwayat elements with no root around them, each
 * holding a date and one score per subject, becomes a list of entries with total and average. The
 * element names under mapel are bare subject numbers, which XML does not allow as names, so
 * several tests look at what happens to digits in odd places. The last part of the path is
 * certificateInput, the text an entry carries for the certificate, which parseCertificateInput
 * must read back to the same date and scores.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "content/StoredKeys.h"
#include "tryout/History.h"

namespace {

using tryout::parseCertificateInput;
using tryout::parseHistory;

// Both texts go in unescaped, so a test can pass child elements as mapel and CDATA, references or
// broken markup as either one.
std::string entry(const std::string& date, const std::string& mapel) {
    return "<riwayat><tanggal>" + date + "</tanggal><mapel>" + mapel + "</mapel></riwayat>";
}

// An element such as <7>95</7> means subject 7 with score 95. The eight scores of the first entry
// add up to 655, and 655 / 8 is then rounded.
TEST(History, StoredEntriesWithSubjectIndexNamesLoadInStoredOrder) {
    const std::string record =
        entry("05 March 2026",
              "<0>85</0><1>70</1><2>90</2><3>100</3><4>60</4><5>75</5><6>80</6><7>95</7>") +
        entry("06 March 2026", "<0>90</0><1>75</1>");
    const auto entries = parseHistory(record);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 2u);
    const auto& first = (*entries)[0];
    EXPECT_EQ(first.tanggal, "05 March 2026");
    ASSERT_EQ(first.scores.size(), 8u);
    EXPECT_EQ(first.scores[7].subject, 7);
    EXPECT_EQ(first.scores[7].score, 95);
    EXPECT_EQ(first.total(), 655);
    EXPECT_EQ(first.average(), 82);          // 81.875
    EXPECT_EQ((*entries)[1].average(), 83);  // 82.5 rounds away from zero
}

// The negative row tells this rounding from rounding half up: -3 / 2 is -1.5 and must give -2,
// where half up would give -1. The row of 4 / 3 shows that other fractions go to the nearest whole
// number.
TEST(History, AveragesRoundHalfAwayFromZero) {
    struct Case {
        std::string mapel;
        int total, average;
    };
    const Case cases[] = {
        {"<0>85</0><1>70</1><2>90</2><3>100</3><4>60</4><5>75</5><6>80</6><7>95</7>", 655, 82},
        {"<0>90</0><1>75</1>", 165, 83},
        {"<0>1</0><1>2</1>", 3, 2},
        {"<0>1</0><1>1</1><2>2</2>", 4, 1},  // 1.33
        {"<0>-3</0><1>0</1>", -3, -2},       // -1.5
        {"<0>100</0>", 100, 100},
        {"", 0, 0},  // no subjects: no division
    };
    for (const Case& c : cases) {
        const auto entries = parseHistory(entry("d", c.mapel));
        // The size is tested together with the result, so front() below has an entry to return.
        ASSERT_TRUE(entries && entries->size() == 1) << c.mapel;
        EXPECT_EQ(entries->front().total(), c.total) << c.mapel;
        EXPECT_EQ(entries->front().average(), c.average) << c.mapel;
    }
}

// Two written entries are joined as they are, with nothing around them. The date with markup
// characters has to be escaped by the writer, or the whole record would be refused.
TEST(History, WhatTheGameWritesLoadsBack) {
    const std::string record = StoredKeys::historyEntry("05 March 2026", {85, 100}) +
                               StoredKeys::historyEntry("a<b&c", {0, 12, 3});
    const auto entries = parseHistory(record);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[1].tanggal, "a<b&c");
    EXPECT_EQ((*entries)[1].total(), 15);
}

// A bad value costs its own score and not the entry or the record, as long as the XML is well
// formed. The second entry adds up to 0 + 40 + 7 = 47: the word counts as 0, the blank before 40
// is passed over, and the score named x counts although it has no subject number.
TEST(History, AnEntryThatIsBrokenInsideLoadsAsFarAsItReads) {
    const std::string record =
        "<riwayat><tanggal>07 March 2026</tanggal></riwayat>"  // no subjects
        "<catatan>bukan riwayat</catatan>"                     // skipped
        "<riwayat><mapel><0>sembilan</0><1> 40</1><x>7</x></mapel></riwayat>";
    const auto entries = parseHistory(record);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[0].average(), 0);
    EXPECT_TRUE((*entries)[0].scores.empty());
    const auto& second = (*entries)[1];
    EXPECT_EQ(second.tanggal, "");
    ASSERT_EQ(second.scores.size(), 3u);
    EXPECT_EQ(second.scores[0].score, 0);  // not a number
    EXPECT_EQ(second.scores[1].score, 40);
    EXPECT_EQ(second.scores[2].subject, std::nullopt);
    EXPECT_EQ(second.scores[2].name, "x");
    EXPECT_EQ(second.total(), 47);
}

// Here the whole record is refused: a closing tag of another name, a missing closing tag, a raw
// "<" in a text, and two closing tags in the wrong order.
TEST(History, ARecordThatIsNotWellFormedIsRefused) {
    for (const std::string& bad :
         {entry("d", "<0>85</1>"), std::string("<riwayat><tanggal>d</tanggal>"),
          std::string("<riwayat><tanggal>3 < 4</tanggal></riwayat>"),
          std::string("<riwayat><mapel><0>85</0></riwayat></mapel>")}) {
        EXPECT_FALSE(parseHistory(bad)) << bad;
    }
}

// The input of an entry must equal the one made from that entry's text alone, so the certificate
// of the newer exam holds nothing of the older one: its total is 10 + 20 = 30.
TEST(History, EachEntryCarriesItsOwnCertificateInputInTheStoredForm) {
    const std::string older = entry("05 March 2026", "<0>85</0><1>40</1>");
    const std::string newer = entry("06 March 2026", "<0>10</0><1>20</1>");
    const auto entries = parseHistory(older + newer);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[0].certificateInput, tryout::certificateInput(older));
    EXPECT_EQ((*entries)[1].certificateInput, tryout::certificateInput(newer));
    const auto back = parseCertificateInput((*entries)[1].certificateInput);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->tanggal, "06 March 2026");
    EXPECT_EQ(back->total(), 30);
    // An input built from no entry, or one cut off before its closing tags, gives no certificate
    // data.
    EXPECT_FALSE(parseCertificateInput(tryout::certificateInput("")));
    EXPECT_FALSE(parseCertificateInput("<root><riwayat>"));
}

TEST(History, NumbersInTextCommentsAndCdataAreNotElementNames) {
    const auto entries = parseHistory(
        "<!-- <1> --><riwayat><tanggal><![CDATA[<2>]]> 3 < "
        "4</tanggal><mapel><0>5</0></mapel></riwayat>");
    EXPECT_FALSE(entries);  // "< 4" in the text is not well-formed
    const auto fine = parseHistory(
        "<!-- <1> --><riwayat><tanggal><![CDATA[<2>]]></tanggal><mapel><0>5</0></mapel></riwayat>");
    ASSERT_TRUE(fine);
    ASSERT_EQ(fine->size(), 1u);
    // The date comes back as "<2>" unchanged, so whatever makes <0> readable as an element must
    // leave CDATA alone.
    EXPECT_EQ(fine->front().tanggal, "<2>");
    EXPECT_EQ(fine->front().total(), 5);
}

TEST(History, TheCertificateInputOfAnEntryReadsAsTheEntryDoes) {
    // The tanggal and subjects columns describe the first entry of the record; nullopt stands for
    // an element whose name is not a subject number, such as _4.
    struct Case {
        const char* what;
        std::string record;
        std::string tanggal;
        std::vector<std::optional<int>> subjects;
    };
    const Case cases[] = {
        // "<!-->" does not close a comment; the comment runs to the later "-->".
        {"a comment that looks closed at once", "<riwayat><!--><![CDATA[--><_4/></riwayat>", "", {}},
        {"an element name that begins with the renaming prefix",
         entry("d", "<_4>90</_4><4>80</4><__1>7</__1>"), "d", {std::nullopt, 4, std::nullopt}},
        {"markup-like text in CDATA", entry("<![CDATA[<_1></2>]]>", "<0>5</0>"), "<_1></2>", {0}},
        {"a carriage return and blanks given as references", entry("&#13;", "<0>1</0>") + entry("&#32;&#9;", ""),
         "\r", {0}},
        {"a quoted '>' in an attribute", "<riwayat a=\"<1>\" b='>'><tanggal>x</tanggal><mapel><3/></mapel></riwayat>",
         "x", {3}},
        {"blanks before a tag's name or slash", "<riwayat><mapel>< 1>5</1><\r\n/mapel><\t/riwayat>"
         "<riwayat><tanggal>z</tanggal></riwayat>", "", {1}},
        {"a closing tag that ends as an empty one", "</riwayat/><riwayat><tanggal>t</tanggal></riwayat>", "", {}},
        {"an unknown tag inside", "<riwayat><!X <5>><tanggal>y</tanggal><mapel><6/></mapel></riwayat>", "y", {6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto entries = parseHistory(c.record);
        ASSERT_TRUE(entries);
        ASSERT_FALSE(entries->empty());
        const tryout::HistoryEntry& first = entries->front();
        EXPECT_EQ(first.tanggal, c.tanggal);
        std::vector<std::optional<int>> subjects;
        for (const auto& s : first.scores) subjects.push_back(s.subject);
        EXPECT_EQ(subjects, c.subjects);
        // Rows with two entries have both checked here, not just the first.
        for (const tryout::HistoryEntry& e : *entries) {
            const auto certificate = parseCertificateInput(e.certificateInput);
            // A failure is added and the loop goes on, where ASSERT_TRUE would leave the test and
            // hide the remaining entries and rows.
            if (!certificate) {
                ADD_FAILURE() << "does not read: " << e.certificateInput;
                continue;
            }
            EXPECT_EQ(certificate->tanggal, e.tanggal) << e.certificateInput;
            // The sizes are compared before the loop below indexes both lists with the same i.
            if (certificate->scores.size() != e.scores.size()) {
                ADD_FAILURE() << certificate->scores.size() << " subjects read of " << e.scores.size();
                continue;
            }
            for (size_t i = 0; i < e.scores.size(); ++i) {
                // Names are compared as well, since two different names without a subject number
                // both give nullopt.
                EXPECT_EQ(certificate->scores[i].name, e.scores[i].name) << e.certificateInput;
                EXPECT_EQ(certificate->scores[i].subject, e.scores[i].subject) << e.certificateInput;
                EXPECT_EQ(certificate->scores[i].score, e.scores[i].score) << e.certificateInput;
            }
        }
    }
}

}  // namespace
