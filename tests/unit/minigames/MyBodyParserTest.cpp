// The outline loader: fitting an outline to a node, choosing entries, and every way a file or
// an entry can fail while the last good document stays in force.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Node.h"
#include "minigames/MyBodyParser.h"

using engine::Log;
using engine::NodePtr;
using engine::PhysicsMaterial;
using engine::Vec2;

namespace {

// Drives the shared outline parser from document to physics body. A document is parsed from a
// fixture file or from bytes in memory and stays in the parser; a lookup by name or picture path
// then builds a body fitted to a node's size and anchor. Parser and log outlive a single test, so
// the fixture class loads outlines.json before each test and clears both afterwards. Tests that
// parse a document of their own replace those outlines, and the order of parsing, clearing the log
// and looking up decides what their log checks mean.
std::string fixture(const char* name) {
    return (std::filesystem::path(__FILE__).parent_path() / "../../fixtures/outlines" / name).lexically_normal().string();
}

NodePtr makeNode(engine::Size size, Vec2 anchor) {
    auto n = engine::Node::create();
    n->setContentSize(size);
    n->setAnchorPoint(anchor);
    return n;
}

// Every test starts with outlines.json loaded and an empty log. Tests that expect silence rely on
// the log being cleared after the load, not before it.
class MyBodyParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        parser = MyBodyParser::getInstance();
        parser->clearCache();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its outlines.
        ASSERT_TRUE(parser->parseJsonFile(fixture("outlines.json")));
        Log::clear();
    }
    void TearDown() override {
        parser->clearCache();
        engine::FileUtils::instance().resetWarnings();
        Log::clear();
    }
    // Gives the corners of one piece, or an empty list if there is no body or no such piece, so a
    // failed lookup shows up as a wrong list and not as a crash. The points are returned by value
    // because the body is local to this call.
    std::vector<Vec2> pointsOf(const std::string& name, engine::Size size = {100, 50}, Vec2 anchor = {0.5f, 0.5f},
                               size_t piece = 0) {
        auto node = makeNode(size, anchor);
        auto body = parser->bodyFromJson(node.get(), name, material);
        if (!body || body->getShapes().size() <= piece) return {};
        return body->getShapes()[piece]->getPoints();
    }
    // Points to the parser's single instance; the test does not own it and must not delete it.
    MyBodyParser* parser = nullptr;
    PhysicsMaterial material{0.1f, 0.5f, 0.5f};
};

TEST_F(MyBodyParserTest, IsOneInstance) { EXPECT_EQ(MyBodyParser::getInstance(), MyBodyParser::getInstance()); }

struct FitCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in its suite.
    const char* name;
    engine::Size size;
    Vec2 anchor;
    std::vector<Vec2> points;
};

class MyBodyParserFit : public MyBodyParserTest, public ::testing::WithParamInterface<FitCase> {};

// Vertex order reversed; both axes scale by the width; the anchor shifts by the content size.
TEST_P(MyBodyParserFit, TriangleFitsTheNode) {
    const auto& c = GetParam();
    EXPECT_EQ(pointsOf("triangle", c.size, c.anchor), c.points);
}

// The lower_left row shows the plain scaling: at width 100 the corners are (0,100), (100,0) and
// (0,0), so y reaches 100 although the node is only 50 high. The centre row takes half the size,
// (50,25), off each corner: (0,100) becomes (-50,75). In upper_right_tall the width 40 gives
// (0,40), and taking off the full size (40,80) leaves (-40,-40).
INSTANTIATE_TEST_SUITE_P(
    Anchors, MyBodyParserFit,
    ::testing::Values(FitCase{"centre", {100, 50}, {0.5f, 0.5f}, {{-50, 75}, {50, -25}, {-50, -25}}},
                      FitCase{"lower_left", {100, 50}, {0, 0}, {{0, 100}, {100, 0}, {0, 0}}},
                      FitCase{"upper_right_tall", {40, 80}, {1, 1}, {{-40, -40}, {0, -80}, {-40, -80}}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(MyBodyParserTest, BodyIsDynamicUnattachedWithTheMaterial) {
    auto node = makeNode({100, 50}, {0.5f, 0.5f});
    auto body = parser->bodyFromJson(node.get(), "triangle", material);
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->isDynamic());
    // Building a body does not attach it; the caller does that with setPhysicsBody.
    EXPECT_EQ(body->getNode(), nullptr);
    ASSERT_EQ(body->getShapes().size(), 1u);
    EXPECT_FLOAT_EQ(body->getShapes()[0]->getMaterial().density, 0.1f);
    EXPECT_FLOAT_EQ(body->getShapes()[0]->getMaterial().restitution, 0.5f);
    // Half of 100 x 100 at density 0.1.
    EXPECT_NEAR(body->getMass(), 500, 1e-2f);
}

TEST_F(MyBodyParserTest, EntriesAndPieces) {
    // Anchor (0,0) means no shift, so the expected points below are just the outline's coordinates
    // times the width.
    auto node = makeNode({100, 50}, {0, 0});
    auto two = parser->bodyFromJson(node.get(), "twoPieces", material);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->getShapes().size(), 2u);
    // A name used twice: the first entry (a triangle, not the 2 x 2 square).
    EXPECT_EQ(pointsOf("twice", {100, 50}, {0, 0}), (std::vector<Vec2>{{0, 100}, {100, 0}, {0, 0}}));
    // Missing coordinates read as 0.
    EXPECT_EQ(pointsOf("missingCoordinates", {10, 10}, {0, 0}), (std::vector<Vec2>{{10, 10}, {10, 0}, {0, 5}}));
    // Names match exactly.
    EXPECT_EQ(pointsOf("Triangle", {100, 50}, {0, 0}).size(), 3u);
    // Neither a name cut short nor one with a space at its end finds the entry, and such a miss
    // logs nothing.
    EXPECT_EQ(parser->bodyFromJson(node.get(), "triangl", material), nullptr);
    EXPECT_EQ(parser->bodyFromJson(node.get(), "triangle ", material), nullptr);
    EXPECT_TRUE(Log::lines().empty());
}

TEST_F(MyBodyParserTest, EntriesWithoutPolygonsGiveAnEmptyBody) {
    auto node = makeNode({100, 50}, {0.5f, 0.5f});
    for (const char* name : {"noPolygons", "emptyPolygons"}) {
        auto body = parser->bodyFromJson(node.get(), name, material);
        // A body without shapes is not the same as no body: null means that no entry matched, so a
        // null check alone does not prove that there is something to collide with.
        ASSERT_TRUE(body) << name;
        EXPECT_TRUE(body->getShapes().empty()) << name;
    }
}

TEST_F(MyBodyParserTest, ByPicturePathLogsAMatch) {
    auto node = makeNode({100, 50}, {0.5f, 0.5f});
    auto body = parser->bodyFromImageFile(node.get(), "pictures/triangle.png", material);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->getShapes()[0]->getPoints(), (std::vector<Vec2>{{-50, 75}, {50, -25}, {-50, -25}}));
    EXPECT_TRUE(Log::contains("ada"));
    // An entry without a name is still found by its picture.
    EXPECT_TRUE(parser->bodyFromImageFile(node.get(), "nameless.png", material));
    // The matches above have logged, so the log is emptied before the misses are checked for
    // silence.
    Log::clear();
    EXPECT_EQ(parser->bodyFromImageFile(node.get(), "pictures/none.png", material), nullptr);
    // An outline's name is not accepted in place of its picture path.
    EXPECT_EQ(parser->bodyFromImageFile(node.get(), "triangle", material), nullptr);
    EXPECT_TRUE(Log::lines().empty());
}

// Pieces the world cannot take: two points are skipped, a dent becomes its hull; the body
// still works in a world.
TEST_F(MyBodyParserTest, UnusablePiecesAreSkippedOrMadeConvex) {
    auto node = makeNode({10, 10}, {0, 0});
    auto body = parser->bodyFromJson(node.get(), "unusable", material);
    ASSERT_TRUE(body);
    ASSERT_EQ(body->getShapes().size(), 1u);
    EXPECT_EQ(body->getShapes()[0]->getHull().size(), 4u);
    EXPECT_TRUE(Log::contains("encloses no area"));
    EXPECT_TRUE(Log::contains("not convex"));

    // No director runs this scene, so the test itself enters it, steps its world and leaves it.
    auto scene = engine::PhysicsScene::create();
    scene->onEnter();
    node->setPhysicsBody(body);
    scene->addChild(node);
    // Half a second in steps of 1/60. The node was never moved from its starting place, so a y
    // below 0 shows that the body fell and took the node along.
    for (int i = 0; i < 30; ++i) scene->stepWorld(1.0f / 60);
    EXPECT_LT(node->getPositionY(), 0);
    scene->onExit();
}

// At width 120 a side of 1e30 becomes 1.2e32, which a float still holds, but the area of about
// 1.4e64 is far above the float limit of about 3.4e38. The body then gets mass 1 and a log line.
TEST_F(MyBodyParserTest, CornersTooFarOutGiveABodyOfUnitMassNotAStop) {
    // Finite corners whose area no float holds made the physics library abort on the mass.
    const std::string text = R"({"rigidBodies": [{"name": "far", "imagePath": "far.png", "origin": {"x": 0, "y": 0},
        "polygons": [[{"x": 0, "y": 0}, {"x": 1e30, "y": 0}, {"x": 1e30, "y": 1e30}, {"x": 0, "y": 1e30}]]}]})";
    ASSERT_TRUE(parser->parse(reinterpret_cast<const unsigned char*>(text.data()), static_cast<long>(text.size())));
    auto node = makeNode({120, 80}, {0.3f, 0.7f});
    auto body = parser->bodyFromJson(node.get(), "far", material);
    ASSERT_TRUE(body);
    EXPECT_FLOAT_EQ(body->getMass(), 1.0f);
    EXPECT_TRUE(Log::contains("too large to weigh"));
}

struct FailCase {
    const char* name;
    const char* text;  // a document to parse, or null to keep outlines.json
    // Used both as a name and as a picture path, so each row checks the two lookups.
    const char* outline;
};

class MyBodyParserFailure : public MyBodyParserTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(MyBodyParserFailure, GivesNoBodyAndLogsNothing) {
    const auto& c = GetParam();
    if (c.text) {
        std::string t = c.text;
        // These documents are valid JSON, so parsing accepts them even when rigidBodies is missing
        // or of the wrong type. The lookup has to cope with that and give null.
        ASSERT_TRUE(parser->parse(reinterpret_cast<const unsigned char*>(t.data()), long(t.size())));
    }
    Log::clear();
    auto node = makeNode({100, 50}, {0.5f, 0.5f});
    EXPECT_EQ(parser->bodyFromJson(node.get(), c.outline, material), nullptr);
    EXPECT_EQ(parser->bodyFromImageFile(node.get(), c.outline, material), nullptr);
    EXPECT_TRUE(Log::lines().empty());
}

// In the last row the number 5 must not match the text "5": only strings count as names and paths.
INSTANTIATE_TEST_SUITE_P(
    Documents, MyBodyParserFailure,
    ::testing::Values(FailCase{"no_match", nullptr, "nothing"},
                      FailCase{"non_object_entry", nullptr, "a stray string entry"},
                      FailCase{"missing_rigid_bodies", R"({"other": []})", "triangle"},
                      FailCase{"rigid_bodies_not_an_array", R"({"rigidBodies": {"name": "triangle"}})", "triangle"},
                      FailCase{"empty_rigid_bodies", R"({"rigidBodies": []})", "triangle"},
                      FailCase{"top_level_array", R"([{"name": "triangle"}])", "triangle"},
                      FailCase{"name_not_a_string", R"({"rigidBodies": [{"name": 5, "imagePath": 5}]})", "5"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(MyBodyParserTest, BadFilesKeepTheLastGoodDocument) {
    auto node = makeNode({100, 50}, {0.5f, 0.5f});
    EXPECT_FALSE(parser->parseJsonFile(fixture("truncated.json")));
    EXPECT_FALSE(parser->parseJsonFile(fixture("does-not-exist.json")));
    EXPECT_FALSE(parser->parse(reinterpret_cast<const unsigned char*>(""), 0));
    EXPECT_TRUE(parser->bodyFromJson(node.get(), "triangle", material));

    // A good file replaces the document.
    ASSERT_TRUE(parser->parseJsonFile(fixture("other.json")));
    // The new document takes the place of the old one and is not merged with it, so the triangle
    // is gone.
    EXPECT_FALSE(parser->bodyFromJson(node.get(), "triangle", material));
    EXPECT_TRUE(parser->bodyFromJson(node.get(), "square", material));

    parser->clearCache();
    EXPECT_FALSE(parser->bodyFromJson(node.get(), "square", material));
}

// Wraps a 0 in depth layers: depth 2 with square brackets gives [[0]]. An empty close leaves the
// layers open.
std::string nestedJson(int depth, const std::string& open, const std::string& close) {
    std::string text;
    text.reserve(static_cast<size_t>(depth) * (open.size() + close.size()) + 2);
    for (int i = 0; i < depth; ++i) text += open;
    text += "0";
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

TEST_F(MyBodyParserTest, DeepNestingIsRefusedAndKeepsTheLastGoodDocument) {
    struct Case {
        const char* what;
        std::string text;
        bool read;
    };
    // The limit is 256 levels: 256 is read, 257 is refused. In the mixed case each opening adds an
    // array and an object, so 75000 repeats make 150000 levels.
    const Case cases[] = {
        {"arrays one level past it", nestedJson(257, "[", "]"), false},
        // 300 KB of brackets overflowed the stack when the bee's game opened.
        {"arrays 150000 deep", nestedJson(150000, "[", "]"), false},
        {"objects 150000 deep", nestedJson(150000, R"({"a":)", "}"), false},
        {"mixed 150000 deep, never closed", nestedJson(75000, R"([{"a":)", ""), false},
        {"arrays at the limit", nestedJson(256, "[", "]"), true},  // last: it replaces the outlines
    };
    auto node = makeNode({100, 50}, {0.5f, 0.5f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the message from a refused case would still be there for the last case,
        // which expects none.
        Log::clear();
        EXPECT_EQ(parser->parse(reinterpret_cast<const unsigned char*>(c.text.data()), long(c.text.size())), c.read);
        bool noted = false;
        for (const std::string& line : Log::lines()) noted |= line.find("nested deeper than 256 levels") != std::string::npos;
        EXPECT_EQ(noted, !c.read);
        // The case that is read holds only nested arrays, so after it there is no triangle left to
        // look up.
        if (!c.read) {
            EXPECT_TRUE(parser->bodyFromJson(node.get(), "triangle", material)) << "the good outlines stay";
        }
    }
}

TEST_F(MyBodyParserTest, ParsesBytesWithoutATerminatingZero) {
    std::string doc = R"({"rigidBodies": [{"name": "b", "polygons": [[{"x":0,"y":0},{"x":1,"y":0},{"x":0,"y":1}]]}]})";
    std::string withTail = doc + "}}} trailing bytes past the length";
    // The length passed is that of doc alone. Reading on into the tail would meet stray closing
    // braces, which are not valid JSON after the document.
    ASSERT_TRUE(parser->parse(reinterpret_cast<const unsigned char*>(withTail.data()), long(doc.size())));
    auto node = makeNode({10, 10}, {0, 0});
    EXPECT_TRUE(parser->bodyFromJson(node.get(), "b", material));
}

}  // namespace
