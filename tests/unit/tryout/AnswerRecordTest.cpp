/*
 * Takes answer records through writing and reading: items become one line of XML through
 * recordXml, parseRecord turns that line back into items, and the lists are compared. Other tests
 * hand the reader text the writer would not produce, such as raw texts, foreign elements, too many
 * items and broken XML. The test of the item limit also counts log warnings, so it clears the log
 * before each read.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "tryout/AnswerRecord.h"

namespace {

using tryout::AnswerItem;
using tryout::parseRecord;
using tryout::recordXml;

TEST(AnswerRecord, IsWrittenInItsShapeOnOneLine) {
    EXPECT_EQ(recordXml(std::vector<AnswerItem>{{"1 + 1 = ?", "2", "3"},
                                                {"Ibu kota?", "Jakarta", "Belum Dikerjakan"}}),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><hasil>"
              "<item><soal>1 + 1 = "
              "?</soal><jawaban_benar>2</jawaban_benar><jawabanmu>3</jawabanmu></item>"
              "<item><soal>Ibu kota?</soal><jawaban_benar>Jakarta</jawaban_benar>"
              "<jawabanmu>Belum Dikerjakan</jawabanmu></item></hasil>");
    // The vector type is spelled out because a bare {} would fit both overloads of recordXml. No
    // items still gives a root element.
    EXPECT_EQ(recordXml(std::vector<AnswerItem>{}),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><hasil></hasil>");
}

// Each text must survive escaping and decoding exactly once: the literal "&amp; harfiah" is
// written as "&amp;amp; harfiah" and has to come back with its entity still spelled out.
TEST(AnswerRecord, TextsWithMarkupCharactersReadBackEqual) {
    const std::vector<AnswerItem> items{
        {"Jika a < b & b > c, maka?", "a <> c & \"x\"", "a < c"},
        {"  spasi di tepi  ", "&amp; harfiah", "&amp; harfiah"},
        {"Hukum ﷲ — وضوء?", "Wajib", "Sunnah"},
        {"", "", ""},
        // A carriage return and texts of blanks only were lost on the way back.
        {"Baris\r\nbaru\r", " ", "\t\n"},
        {"\f", "\r", "  \v "},
    };
    const std::string record = recordXml(items);
    // The raw text must not show up in the record, where it stands as "a &lt; b".
    EXPECT_EQ(record.find("a < b"), std::string::npos);
    const auto read = parseRecord(record);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, items);
    EXPECT_FALSE((*read)[0].correct());
    EXPECT_TRUE((*read)[1].correct());
}

// The root has four children and three items. An empty jawabanmu reads as "", and of two soal
// elements the first one counts.
TEST(AnswerRecord, ReadsRecordsWrittenWithoutEscapingAndSkipsWhatIsNotAnItem) {
    const auto read = parseRecord(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><hasil>"
        "<item><soal>Rukun islam "
        "ada?</soal><jawaban_benar>5</jawaban_benar><jawabanmu>5</jawabanmu></item>"
        "<catatan>lain</catatan>"
        "<item><soal>Tanpa jawaban</soal><jawaban_benar>Ya</jawaban_benar><jawabanmu/></item>"
        "<item><soal>Dua soal</soal><soal>kedua</soal></item></hasil>");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 3u);
    EXPECT_EQ((*read)[0], (AnswerItem{"Rukun islam ada?", "5", "5"}));
    EXPECT_EQ((*read)[1], (AnswerItem{"Tanpa jawaban", "Ya", ""}));
    EXPECT_EQ((*read)[2], (AnswerItem{"Dua soal", "", ""}));
}

TEST(AnswerRecord, ReadsNoMoreItemsThanTheGameCouldHaveWritten) {
    struct Case {
        size_t stored;
        bool warned;
    };
    // Below, at, just over and far over the limit: 200 stored items give no warning, 201 give 200
    // items and "1 left out", 50000 give "49800 left out".
    for (const Case& c : {Case{20, false}, Case{tryout::kMaxRecordItems, false},
                          Case{tryout::kMaxRecordItems + 1, true}, Case{50000, true}}) {
        std::string items;
        for (size_t i = 0; i < c.stored; ++i)
            items += tryout::itemXml({"soal " + std::to_string(i), "benar", i % 2 ? "benar" : "salah"});
        engine::Log::clear();
        const auto read = parseRecord(recordXml(items));
        ASSERT_TRUE(read) << c.stored;
        ASSERT_EQ(read->size(), std::min(c.stored, tryout::kMaxRecordItems)) << c.stored;
        EXPECT_EQ(read->back().soal, "soal " + std::to_string(read->size() - 1)) << "the first are kept";
        EXPECT_EQ(engine::Log::warningCount(), c.warned ? 1u : 0u) << c.stored;
        if (c.warned) {
            EXPECT_NE(engine::Log::warnings().front().find(std::to_string(c.stored - read->size()) + " left out"),
                      std::string::npos)
                << engine::Log::warnings().front();
        }
    }
}

TEST(AnswerRecord, TextThatIsNotARecordIsRefused) {
    // Refusal means nullopt, which a caller can tell from the empty list of a record without
    // items.
    for (const char* bad : {"", "<hasil><item>", "<?xml version=\"1.0\"?>",
                            "<hasil><item><soal>a < b</soal></item></hasil>", "tidak ada xml"}) {
        EXPECT_FALSE(parseRecord(bad)) << bad;
    }
}

}  // namespace
