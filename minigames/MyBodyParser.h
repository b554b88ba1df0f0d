#pragma once
// Builds physics bodies from the named sprite outlines in "data.json": convex polygons in
// units of the picture's width, fitted to a node's width and anchor point.
#include <memory>
#include <string>

#include <rapidjson/document.h>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsMaterial.h"

namespace engine {
class Node;
}

class MyBodyParser {
public:
    // The one instance of the process, made on first use and kept to the end.
    static MyBodyParser* getInstance();

    // Reads the whole file through the asset search paths and parses it.
    bool parseJsonFile(const std::string& file);
    // Parses `length` bytes (not necessarily zero-terminated). A good document replaces the
    // held one; a bad one leaves it as it was.
    bool parse(const unsigned char* buffer, long length);
    void clearCache();

    // The outline whose "name" is `name`, on the node's content size and anchor; null when
    // there is no such outline. The body is dynamic and not yet attached.
    std::shared_ptr<engine::PhysicsBody> bodyFromJson(engine::Node* node, const std::string& name,
                                                      const engine::PhysicsMaterial& material);
    // The same, choosing the outline by its "imagePath".
    std::shared_ptr<engine::PhysicsBody> bodyFromImageFile(engine::Node* node, const std::string& path,
                                                           const engine::PhysicsMaterial& material);

private:
    MyBodyParser() = default;

    // The first entry whose string member `key` equals `value`, or null.
    const rapidjson::Value* findEntry(const char* key, const std::string& value) const;
    std::shared_ptr<engine::PhysicsBody> build(engine::Node* node, const rapidjson::Value& entry,
                                               const engine::PhysicsMaterial& material) const;

    rapidjson::Document doc_;
};
