/*
 * Turns outlines held as JSON into physics bodies sized to a node. Parsing fills the one shared
 * document, a lookup finds an entry in it by a string member, and build scales that entry's
 * polygons into shapes. A parse must have succeeded before a lookup can find anything, and the
 * document stays in use for later lookups until another good parse or clearCache replaces it.
 */
#include "minigames/MyBodyParser.h"

#include <vector>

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

bool MyBodyParser::parse(const unsigned char* buffer, long length) {
    // A null buffer or a negative length is treated as empty text, which RapidJSON reports as a
    // parse error, so the call returns false and the held document survives.
    if (buffer == nullptr || length < 0) length = 0;
    // The bytes need not end with a zero, so the parser gets its own terminated copy.
    std::string text(reinterpret_cast<const char*>(buffer ? buffer : reinterpret_cast<const unsigned char*>("")),
                     size_t(length));
    // Parsing goes into a local document because a failed parse leaves its target unusable; doc_
    // is touched only after the error check.
    rapidjson::Document parsed;
    parsed.Parse(text.c_str(), text.size());
    if (parsed.HasParseError()) {
        engine::log("MyBodyParser: JSON error %d at offset %zu; keeping the outlines parsed before",
                    int(parsed.GetParseError()), parsed.GetErrorOffset());
        return false;
    }
    // The previous document moves into the local one and dies with it, so entry pointers taken
    // from findEntry before this call must not be used afterwards.
    doc_.Swap(parsed);
    return true;
}

void MyBodyParser::clearCache() { doc_.SetNull(); }

// The result points into doc_ and is good only until the next successful parse or clearCache. With
// duplicate values the earlier entry wins.
const rapidjson::Value* MyBodyParser::findEntry(const char* key, const std::string& value) const {
    // RapidJSON's FindMember and GetArray require the right value type, so each level is checked
    // before it is entered; a null document, as after clearCache, ends here.
    if (!doc_.IsObject()) return nullptr;
    auto bodies = doc_.FindMember("rigidBodies");
    if (bodies == doc_.MemberEnd() || !bodies->value.IsArray() || bodies->value.Empty()) return nullptr;
    for (const auto& entry : bodies->value.GetArray()) {
        // A malformed entry is passed over and the search goes on, so it doesn't hide good ones
        // after it.
        if (!entry.IsObject()) continue;
        auto member = entry.FindMember(key);
        if (member == entry.MemberEnd() || !member->value.IsString()) continue;
        const auto& s = member->value;
        if (value.size() == s.GetStringLength() && value.compare(0, value.size(), s.GetString(), s.GetStringLength()) == 0)
            return &entry;
    }
    return nullptr;
}

std::shared_ptr<PhysicsBody> MyBodyParser::bodyFromJson(Node* node, const std::string& name,
                                                        const PhysicsMaterial& material) {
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

double coordinate(const rapidjson::Value& vertex, const char* key) {
    // A missing or non-numeric coordinate counts as 0, which lands on the picture's left or bottom
    // edge once the offset is added.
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
    // Moves the origin from the picture's corner to the node's anchor. For a 100 x 50 node
    // anchored at its middle the offsets are -50 and -25, so the vertex (1, 0.5) becomes (50, 25),
    // the top right corner.
    const double offx = -anchor.x * w;
    const double offy = -anchor.y * h;

    auto polygons = entry.FindMember("polygons");
    // An entry without a polygon list still yields a body, but one with no shapes, so callers that
    // need an outline must check getShapes() as well as null.
    if (polygons == entry.MemberEnd() || !polygons->value.IsArray()) return body;

    std::vector<Vec2> points;
    for (const auto& piece : polygons->value.GetArray()) {
        if (!piece.IsArray()) {
            engine::log("MyBodyParser: a polygon that is not a list of points skipped");
            continue;
        }
        const rapidjson::SizeType n = piece.Size();
        points.assign(n, Vec2{});
        // The file lists the corners the other way round from what the world expects.
        for (rapidjson::SizeType p = 0; p < n; ++p) {
            // With three corners, p = 0, 1, 2 reads file corners 2, 1, 0.
            const rapidjson::Value& vertex = piece[n - 1 - p];
            // Both axes scale by the width: the outline is normalised to the picture's width.
            points[p] = Vec2{float(offx + coordinate(vertex, "x") * w), float(offy + coordinate(vertex, "y") * w)};
        }
        auto shape = PhysicsShape::createPolygon(points.data(), int(n), material, Vec2{});
        // An unusable polygon is dropped by itself; the remaining pieces still form the body.
        if (shape->isUsable()) body->addShape(std::move(shape));
    }
    return body;
}
