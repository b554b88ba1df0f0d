/*
 * Checks how property lists in XML and binary form are turned into engine Value trees, and that
 * input which cannot be read gives no value and one warning. The fixture points the shared
 * FileUtils at a temporary folder; a test writes its files there, reads them back by name or path,
 * and then compares the tree and the log. One expected tree serves both the hand-written XML and
 * the files libplist writes. The nesting builders make input on either side of the reader's limits
 * and hand it over from memory. Warning counts are exact, so the log has to be cleared before each
 * read that is counted.
 */
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PropertyList.h"
#include "tests/support/TempDir.h"
#include "tests/support/Warnings.h"

namespace {

using engine::Log;
using engine::Value;
using engine::ValueList;
using engine::ValueMap;
using test_support::TempDir;

using test_support::warningsNaming;

class PropertyListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The search paths belong to a shared instance, so they are saved before being replaced;
        // otherwise later tests in the same process would look in this test's folder.
        saved_ = engine::FileUtils::instance().searchPaths();
        engine::FileUtils::instance().setSearchPaths({dir.path()});
        engine::FileUtils::instance().resetWarnings();
        // Cleared last, so nothing logged by the set-up calls above enters the exact counts in the
        // tests.
        Log::clear();
    }
    // Runs even after a failed ASSERT, and before `dir` is destroyed, so the shared search paths
    // do not keep pointing at this test's folder.
    void TearDown() override { engine::FileUtils::instance().setSearchPaths(saved_); }

    TempDir dir;
    std::vector<std::string> saved_;
};

// A question file in the shape the game ships: a list of questions, each a dictionary.
const char* const kQuestionsXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>title</key><string>Rukun Islam &amp; Iman</string>
  <key>level</key><integer>3</integer>
  <key>offset</key><integer>-42</integer>
  <key>weight</key><real>0.75</real>
  <key>timed</key><true/>
  <key>hidden</key><false/>
  <key>questions</key>
  <array>
    <dict>
      <key>q</key><string>Berapa jumlah rukun Islam?</string>
      <key>answers</key><array><string>5</string><string>6</string></array>
      <key>right</key><integer>0</integer>
    </dict>
    <dict>
      <key>q</key><string>بسم الله</string>
      <key>answers</key><array/>
      <key>right</key><integer>1</integer>
    </dict>
  </array>
  <key>empty</key><dict/>
</dict>
</plist>
)";

// The tree that kQuestionsXml and libplistQuestions() must both produce. A change to one of the
// three has to be made in the other two. The title holds a plain & where the XML has an entity, so
// the comparison also covers entity decoding.
Value expectedQuestions() {
    ValueMap first{
        {"q", "Berapa jumlah rukun Islam?"}, {"answers", ValueList{"5", "6"}}, {"right", 0}};
    ValueMap second{{"q", "بسم الله"}, {"answers", ValueList{}}, {"right", 1}};
    return ValueMap{{"title", "Rukun Islam & Iman"},
                    {"level", 3},
                    {"offset", -42},
                    {"weight", 0.75},
                    {"timed", true},
                    {"hidden", false},
                    {"questions", ValueList{first, second}},
                    {"empty", ValueMap{}}};
}

TEST_F(PropertyListTest, XmlFileBecomesAValueTree) {
    dir.write("questions/set1.plist", kQuestionsXml);
    auto value = engine::readPropertyList("questions/set1.plist");  // an asset name
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, expectedQuestions());
    // Checks the number types separately, so the test does not depend on how equality treats an
    // Int beside a Real.
    EXPECT_EQ((*value)["questions"].at(1)["right"].type(), Value::Type::Int);
    EXPECT_EQ((*value)["weight"].type(), Value::Type::Real);
    // Stricter than a warning count: an ordinary file must leave no log line at all, unlike one
    // with dates or data.
    EXPECT_TRUE(Log::lines().empty());
}

// Builds the same tree through libplist and has it write both file formats.
plist_t libplistQuestions() {
    // Setting or appending an item hands its ownership to the container, so the items made here
    // are never freed one by one. The caller frees the root, and the whole tree goes with it.
    auto question = [](const char* q, std::initializer_list<const char*> answers, uint64_t right) {
        plist_t d = plist_new_dict();
        plist_dict_set_item(d, "q", plist_new_string(q));
        plist_t list = plist_new_array();
        for (const char* a : answers) plist_array_append_item(list, plist_new_string(a));
        plist_dict_set_item(d, "answers", list);
        plist_dict_set_item(d, "right", plist_new_uint(right));
        return d;
    };
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "title", plist_new_string("Rukun Islam & Iman"));
    plist_dict_set_item(root, "level", plist_new_uint(3));
    // The call takes an unsigned number, so -42 goes in as its 64-bit two's complement pattern,
    // 18446744073709551574. The expected tree has -42 again.
    plist_dict_set_item(root, "offset", plist_new_uint(static_cast<uint64_t>(int64_t{-42})));
    plist_dict_set_item(root, "weight", plist_new_real(0.75));
    plist_dict_set_item(root, "timed", plist_new_bool(1));
    plist_dict_set_item(root, "hidden", plist_new_bool(0));
    plist_t questions = plist_new_array();
    plist_array_append_item(questions, question("Berapa jumlah rukun Islam?", {"5", "6"}, 0));
    plist_array_append_item(questions, question("بسم الله", {}, 1));
    plist_dict_set_item(root, "questions", questions);
    plist_dict_set_item(root, "empty", plist_new_dict());
    return root;
}

TEST_F(PropertyListTest, BinaryAndXmlWrittenByLibplistReadTheSame) {
    plist_t root = libplistQuestions();
    char* bin = nullptr;
    char* xml = nullptr;
    uint32_t binSize = 0, xmlSize = 0;
    plist_to_bin(root, &bin, &binSize);
    plist_to_xml(root, &xml, &xmlSize);
    // The two buffers are separate from the tree, so it can go now. Freeing it before the
    // assertions means a failed one does not leak it.
    plist_free(root);
    ASSERT_NE(bin, nullptr);
    ASSERT_NE(xml, nullptr);
    // Built with an explicit length because a binary list contains zero bytes, which would end a C
    // string early.
    std::string binPath = dir.write("set.bin.plist", std::string(bin, binSize));
    dir.write("set.xml.plist", std::string(xml, xmlSize));
    std::free(bin);
    std::free(xml);

    auto fromBinary = engine::readPropertyList(binPath);  // a path
    auto fromXml = engine::readPropertyList("set.xml.plist");
    ASSERT_TRUE(fromBinary.has_value());
    ASSERT_TRUE(fromXml.has_value());
    EXPECT_EQ(*fromBinary, expectedQuestions());
    EXPECT_EQ(*fromXml, expectedQuestions());
    EXPECT_EQ(Log::warningCount(), 0u);
}

// The expected texts are the ones in the XML itself: a date keeps its written form and data stays
// base64. A date inside an array is converted as well as one directly in a dictionary.
TEST_F(PropertyListTest, DatesAndDataBecomeTextWithOneLogLine) {
    dir.write("stamped.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>made</key><date>2024-05-01T08:30:00Z</date>
  <key>blob</key><data>aGVsbG8=</data>
  <key>list</key><array><date>2001-01-01T00:00:00Z</date></array>
</dict></plist>)");
    auto value = engine::readPropertyList("stamped.plist");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ((*value)["made"], Value("2024-05-01T08:30:00Z"));
    EXPECT_EQ((*value)["list"].at(0), Value("2001-01-01T00:00:00Z"));
    EXPECT_EQ((*value)["blob"], Value("aGVsbG8="));
    EXPECT_EQ(Log::warningCount(), 0u);
    // Three values are converted, yet only one line may name the file: the note is per file, not
    // per value. With no warnings counted above, it must also be logged below warning level.
    size_t notes = 0;
    for (const auto& line : Log::lines())
        if (line.find("stamped.plist") != std::string::npos) ++notes;
    EXPECT_EQ(notes, 1u);
}

// Turns pairs of hex digits into bytes, so "4142" gives "AB". It lets a case hold zero bytes, at
// which a std::string made from a plain literal would stop. An odd last digit is dropped, and a
// pair that does not start with a hex digit makes std::stoi throw.
std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

TEST_F(PropertyListTest, MalformedFileGivesNothingAndOneWarningNamingIt) {
    // 300 levels, past the limit of 256 that the nesting test below pins down.
    std::string deep;
    for (int i = 0; i < 300; ++i) deep += "<array>";
    for (int i = 0; i < 300; ++i) deep += "</array>";
    struct Case {
        const char* file;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty.plist", ""},
        {"spaces.plist", "  \n\t "},
        {"text.plist", "question one? answer two!"},
        {"json.plist", R"({"q": "not a plist"})"},
        {"truncated.plist", std::string(kQuestionsXml).substr(0, 400)},
        {"mismatched.plist", "<plist><dict><key>a</key><string>b</dict></plist>"},
        {"binary-junk.plist", std::string("bplist00") + std::string(40, '\xff')},
        {"too-deep.plist", "<plist>" + deep + "</plist>"},
        // A key holding a NUL stopped the whole program inside the property-list library.
        {"nul-key.bplist", fromHex("62706c6973743030d2010203045a6e616d61006d6170656c526f6b51785179080d181b1d0000000000"
                                   "00010100000000000000050000000000000000000000000000001f")},
        {"nul-key.plist", "<plist><dict><key>nama&#0;mapel</key><string>x</string></dict></plist>"},
        {"nul-hex-key.plist", "<plist><dict><key>a&#x00;</key><string>x</string></dict></plist>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Log::clear();
        dir.write(c.file, c.bytes);
        auto value = engine::readPropertyList(c.file);
        // Records a failure without leaving the test, so the remaining files are still tried, and
        // says what type the bad input was read as.
        if (value) ADD_FAILURE() << "read as " << Value::typeName(value->type());
        EXPECT_EQ(Log::warningCount(), 1u);
        // Together with the total of one above, this proves that the single warning is the one
        // naming the file.
        EXPECT_EQ(warningsNaming(c.file), 1u);
    }
}

// Arrays nested `depth` deep around one string: the string sits `depth` levels below the root.
std::string nestedXml(int depth) {
    std::string text = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    // Each level takes 15 characters, 7 to open and 8 to close, and the fixed text so far needs 60
    // of the extra 64. The deepest case is about 3 MB, so this avoids repeated regrowth.
    text.reserve(static_cast<size_t>(depth) * 15 + 64);
    for (int i = 0; i < depth; ++i) text += "<array>";
    text += "<string>x</string>";
    for (int i = 0; i < depth; ++i) text += "</array>";
    return text + "</plist>";
}

// The same as a binary file written by hand: object i is an array holding object i + 1
// (`fanOut` times over), the last object the string. With `loop`, the innermost array holds the
// top one instead.
std::string nestedBinary(uint32_t depth, bool loop = false, int fanOut = 1) {
    std::string out = "bplist00";
    // Numbers in a binary property list are big-endian, so the highest byte goes out first.
    auto be32 = [&out](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
    };
    std::vector<uint32_t> offsets;
    for (uint32_t i = 0; i < depth; ++i) {
        // Noted before the object is written, since the table needs where each object starts. With
        // depth 1 the array starts at 8, the string at 13 and the table at 15.
        offsets.push_back(static_cast<uint32_t>(out.size()));
        // The high half of the marker byte means array and the low half is the item count, so
        // fanOut must stay below 15; that value announces a separate length.
        out += static_cast<char>(0xA0 | fanOut);
        // Object references are four bytes, matching the reference size in the trailer. With depth
        // 3 and `loop`, the chain is 0, 1, 2, 0, and the string, object 3, is never reached.
        for (int k = 0; k < fanOut; ++k) be32(loop && i + 1 == depth ? 0 : i + 1);
    }
    offsets.push_back(static_cast<uint32_t>(out.size()));
    out += "\x51x";
    const auto table = static_cast<uint32_t>(out.size());
    for (uint32_t at : offsets) be32(at);
    // Starts the 32-byte trailer that readers locate from the end of the file: six unused bytes,
    // the two sizes, then three 64-bit numbers. Its length and order are fixed by the format.
    out += std::string(6, '\0');
    out += '\x04';  // offset size
    out += '\x04';  // reference size
    auto be64 = [&](uint64_t v) {
        be32(static_cast<uint32_t>(v >> 32));
        be32(static_cast<uint32_t>(v));
    };
    // The object count is depth + 1, since the string comes after the arrays.
    be64(offsets.size());
    be64(0);  // the top object
    be64(table);
    return out;
}

// The string at the bottom of `depth` nested lists.
std::optional<std::string> innermost(const Value& root, int depth) {
    const Value* v = &root;
    for (int i = 0; i < depth; ++i) {
        if (!v->isList() || v->size() != 1) return std::nullopt;
        v = &v->at(0);
    }
    return v->isText() ? std::optional<std::string>(v->asText()) : std::nullopt;
}

TEST_F(PropertyListTest, NestingAndSharingAreLimitedBeforeTheLibraryReadsThem) {
    const std::string tooDeep = "nested deeper than 256 levels";
    const std::string tooMany = "shared objects make more than 100000 values";
    struct Case {
        const char* what;
        std::string bytes;
        int depth;            // how deep the string sits in a single chain; 0: not checked
        std::string refusal;  // the warning; empty when the file reads
    };
    // The limits are tested on both sides. For sharing, doubling at each level gives 2^(depth + 1)
    // - 1 values: 65535 at depth 15, within 100000, and 131071 at depth 16, past it.
    const Case cases[] = {
        {"XML at the limit", nestedXml(256), 256, ""},
        {"XML one level past it", nestedXml(257), 0, tooDeep},
        // 3 MB of nesting overflowed the stack inside the library.
        {"XML 200000 deep", nestedXml(200000), 0, tooDeep},
        {"binary at the limit", nestedBinary(256), 256, ""},
        {"binary one level past it", nestedBinary(257), 0, tooDeep},
        {"binary 200000 deep", nestedBinary(200000), 0, tooDeep},
        {"binary arrays in a loop", nestedBinary(3, true), 0, tooDeep},
        // Each array holds the next twice: 2^16 values in 300 bytes, and twice that one deeper.
        // The library copies a shared object into every place, and ran out of memory.
        {"binary sharing within bounds", nestedBinary(15, false, 2), 0, ""},
        {"binary sharing past them", nestedBinary(16, false, 2), 0, tooMany},
        {"binary sharing 40 deep", nestedBinary(40, false, 2), 0, tooMany},
        // Nesting inside comments, CDATA and attribute values is not nesting.
        {"XML with markup in comments and texts",
         "<plist><array><!-- <array><array> --><string><![CDATA[<array><array>]]></string>"
         "<?pi <array> ?><dict a=\"<array>\"><key>k</key><string>x</string></dict></array></plist>",
         0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log::clear();
        // Parses straight from memory, so no case needs a file on disk.
        auto value = engine::parsePropertyList(c.bytes.data(), c.bytes.size(), "deep.plist");
        EXPECT_EQ(value.has_value(), c.refusal.empty());
        // Cases with depth 0 skip this check because they are not single chains: with two items in
        // a list, innermost() would give nothing even for a correct tree.
        if (value && c.depth > 0) {
            EXPECT_EQ(innermost(*value, c.depth), "x");
        }
        EXPECT_EQ(Log::warningCount(), c.refusal.empty() ? 0u : 1u);
        if (!c.refusal.empty()) {
            EXPECT_EQ(warningsNaming(c.refusal), 1u);
        }
    }
}

// A missing file is tried both as a name looked up in the search paths and as a full path. Each
// must give its own warning, hence two in total and one for each name.
TEST_F(PropertyListTest, MissingFileGivesNothingAndOneWarningNamingIt) {
    EXPECT_EQ(engine::readPropertyList("questions/absent.plist"), std::nullopt);
    EXPECT_EQ(engine::readPropertyList(dir / "absent-path.plist"), std::nullopt);
    EXPECT_EQ(Log::warningCount(), 2u);
    EXPECT_EQ(warningsNaming("questions/absent.plist"), 1u);
    EXPECT_EQ(warningsNaming("absent-path.plist"), 1u);
}

}  // namespace
