/*
 * Loads a JSON document of outlines and turns single entries of it into physics bodies. Parsing
 * fills a temporary document that is swapped into the held one only on success; the lookups then
 * scan the held document's "rigidBodies" for a matching string and pass the entry on to be built.
 * A load therefore has to succeed before a lookup can find anything, and a later load or a cache
 * clear changes what lookups see.
 */
#include "minigames/MyBodyParser.h"

#include <cstdint>
#include <vector>

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/scene/Node.h"

using engine::Node;
using engine::PhysicsBody;
using engine::PhysicsMaterial;
using engine::PhysicsShape;
using engine::Vec2;

MyBodyParser* MyBodyParser::getInstance() {
    static MyBodyParser* instance = new MyBodyParser();
    return instance;
}

bool MyBodyParser::parseJsonFile(const std::string& file) {
    auto bytes = engine::FileUtils::instance().readBytes(file);
    if (!bytes) {
        engine::log("MyBodyParser: cannot read %s", file.c_str());
        return false;
    }
    return parse(bytes->data(), long(bytes->size()));
}

namespace {

// Deeper than any outline file needs (an outline's points sit five levels down).
constexpr int kMaxDepth = 256;

// Hands a document the parser's events while counting how deeply arrays and objects nest,
// ending the parse once they go deeper than kMaxDepth.
struct DepthLimited {
    // A reference, so the events build the caller's document directly.
    rapidjson::Document& doc;
    int depth = 0;
    bool tooDeep = false;

    bool open() {
        // The 256th open level still passes; the 257th sets the flag, and the false result makes
        // the reader stop.
        tooDeep = ++depth > kMaxDepth;
        return !tooDeep;
    }
    bool Null() { return doc.Null(); }
    bool Bool(bool b) { return doc.Bool(b); }
    bool Int(int i) { return doc.Int(i); }
    bool Uint(unsigned u) { return doc.Uint(u); }
    bool Int64(int64_t i) { return doc.Int64(i); }
    bool Uint64(uint64_t u) { return doc.Uint64(u); }
    bool Double(double d) { return doc.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) { return doc.RawNumber(s, n, copy); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return doc.String(s, n, copy); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return doc.Key(s, n, copy); }
    bool StartObject() { return open() && doc.StartObject(); }
    bool EndObject(rapidjson::SizeType members) {
        // Closing gives the level back, so depth counts only what is open now: a long row of
        // sibling arrays does not add up.
        --depth;
        return doc.EndObject(members);
    }
    bool StartArray() { return open() && doc.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --depth;
        return doc.EndArray(elements);
    }
};

}  // namespace

bool MyBodyParser::parse(const unsigned char* buffer, long length) {
    // Null or negative input becomes an empty stream, which the reader reports as an error, so the
    // held outlines stay.
    if (buffer == nullptr || length < 0) length = 0;
    // The bytes need not end with a zero; the stream reads exactly `length` of them. The
    // iterative parser keeps its place on the heap, not the stack, so no nesting overflows it.
    rapidjson::MemoryStream stream(reinterpret_cast<const char*>(buffer), size_t(length));
    // A local document takes the half-built values of a failed parse, keeping doc_ untouched until
    // the swap.
    rapidjson::Document parsed;
    DepthLimited handler{parsed};
    rapidjson::Reader reader;
    rapidjson::ParseResult result;
    // Populate takes the root value over only when this returns true. The argument goes unused
    // because the handler already refers to the same document.
    auto generate = [&](rapidjson::Document&) {
        result = reader.Parse<rapidjson::kParseIterativeFlag>(stream, handler);
        return !result.IsError();
    };
    parsed.Populate(generate);
    // Tested before the general error: stopping the reader from the handler also counts as a parse
    // error, and the log would then miss the real reason.
    if (handler.tooDeep) {
        engine::log("MyBodyParser: nested deeper than %d levels at offset %zu; keeping the outlines parsed before",
                    kMaxDepth, result.Offset());
        return false;
    }
    if (result.IsError()) {
        engine::log("MyBodyParser: JSON error %d at offset %zu; keeping the outlines parsed before",
                    int(result.Code()), result.Offset());
        return false;
    }
    // The previous outlines move into the local document and go with it on return, so entry
    // pointers found earlier must not be kept across a parse.
    doc_.Swap(parsed);
    return true;
}

// Lookups return null after this until another parse succeeds.
void MyBodyParser::clearCache() { doc_.SetNull(); }

const rapidjson::Value* MyBodyParser::findEntry(const char* key, const std::string& value) const {
    // A document that was not loaded yet, or was cleared, is null rather than an object and ends
    // here; FindMember may only be called on an object.
    if (!doc_.IsObject()) return nullptr;
    auto bodies = doc_.FindMember("rigidBodies");
    if (bodies == doc_.MemberEnd() || !bodies->value.IsArray() || bodies->value.Empty()) return nullptr;
    for (const auto& entry : bodies->value.GetArray()) {
        if (!entry.IsObject()) continue;
        auto member = entry.FindMember(key);
        if (member == entry.MemberEnd() || !member->value.IsString()) continue;
        const auto& s = member->value;
        // Compared by length and content, since a JSON string may contain zero bytes. With
        // duplicates the earlier entry wins.
        if (value.size() == s.GetStringLength() && value.compare(0, value.size(), s.GetString(), s.GetStringLength()) == 0)
            return &entry;
    }
    return nullptr;
}

std::shared_ptr<PhysicsBody> MyBodyParser::bodyFromJson(Node* node, const std::string& name,
                                                        const PhysicsMaterial& material) {
    // The entry points into doc_, so it is used at once and not stored.
    const rapidjson::Value* entry = findEntry("name", name);
    if (entry == nullptr || !entry->IsObject()) return nullptr;
    return build(node, *entry, material);
}

std::shared_ptr<PhysicsBody> MyBodyParser::bodyFromImageFile(Node* node, const std::string& path,
                                                             const PhysicsMaterial& material) {
    const rapidjson::Value* entry = findEntry("imagePath", path);
    if (entry == nullptr) return nullptr;
    engine::log("ada");
    if (!entry->IsObject()) {
        engine::log("body: %s not found!", path.c_str());
        return nullptr;
    }
    return build(node, *entry, material);
}

namespace {

// A missing or non-numeric coordinate counts as 0 instead of dropping the corner, so the polygon
// keeps its number of points.
double coordinate(const rapidjson::Value& vertex, const char* key) {
    if (!vertex.IsObject()) return 0;
    auto it = vertex.FindMember(key);
    return it != vertex.MemberEnd() && it->value.IsNumber() ? it->value.GetDouble() : 0;
}

}  // namespace

std::shared_ptr<PhysicsBody> MyBodyParser::build(Node* node, const rapidjson::Value& entry,
                                                 const PhysicsMaterial& material) const {
    if (node == nullptr) {
        engine::log("MyBodyParser: no node to fit the outline to");
        return nullptr;
    }
    auto body = PhysicsBody::create();
    const double w = node->getContentSize().width;
    const double h = node->getContentSize().height;
    const Vec2 anchor = node->getAnchorPoint();
    // Moves the origin from the node's lower left corner to its anchor. For a 200 x 100 node
    // anchored at its middle the offsets are -100 and -50, so a vertex of (0.5, 0.25) lands on 0.5
    // * 200 - 100 = 0 and 0.25 * 200 - 50 = 0, the anchor itself.
    const double offx = -anchor.x * w;
    const double offy = -anchor.y * h;

    auto polygons = entry.FindMember("polygons");
    // An entry without a polygon list still yields a body, only one without shapes; null is kept
    // for a missing entry or node.
    if (polygons == entry.MemberEnd() || !polygons->value.IsArray()) return body;

    std::vector<Vec2> points;
    for (const auto& piece : polygons->value.GetArray()) {
        if (!piece.IsArray()) {
            engine::log("MyBodyParser: a polygon that is not a list of points skipped");
            continue;
        }
        const rapidjson::SizeType n = piece.Size();
        // The vector is shared by the polygons to reuse its memory; assign sets the size afresh,
        // so no corner of the previous piece is left over.
        points.assign(n, Vec2{});
        // The file lists the corners the other way round from what the world expects.
        for (rapidjson::SizeType p = 0; p < n; ++p) {
            const rapidjson::Value& vertex = piece[n - 1 - p];
            // Both axes scale by the width: the outline is normalised to the picture's width.
            points[p] = Vec2{float(offx + coordinate(vertex, "x") * w), float(offy + coordinate(vertex, "y") * w)};
        }
        auto shape = PhysicsShape::createPolygon(points.data(), int(n), material, Vec2{});
        // An unusable piece is left out on its own; the body keeps the others.
        if (shape->isUsable()) body->addShape(std::move(shape));
    }
    return body;
}
