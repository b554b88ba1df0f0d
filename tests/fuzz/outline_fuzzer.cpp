// The physics outlines ("data.json"): the parser and a body built from every outline named in
// the document, as the games build them for their pictures.
#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Node.h"
#include "minigames/MyBodyParser.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    MyBodyParser* parser = MyBodyParser::getInstance();
    parser->clearCache();
    if (!parser->parse(data, static_cast<long>(size))) return 0;

    // The names to ask for, read independently of the parser.
    std::vector<std::string> names, images;
    rapidjson::Document doc;
    doc.Parse(reinterpret_cast<const char*>(data), size);
    if (!doc.HasParseError() && doc.IsObject() && doc.HasMember("rigidBodies") && doc["rigidBodies"].IsArray()) {
        for (const auto& entry : doc["rigidBodies"].GetArray()) {
            if (!entry.IsObject()) continue;
            if (entry.HasMember("name") && entry["name"].IsString()) names.emplace_back(entry["name"].GetString());
            if (entry.HasMember("imagePath") && entry["imagePath"].IsString())
                images.emplace_back(entry["imagePath"].GetString());
        }
    }
    auto node = engine::Node::create();
    node->setContentSize({120, 80});
    node->setAnchorPoint({0.3f, 0.7f});
    const engine::PhysicsMaterial material{};
    for (const std::string& name : names) parser->bodyFromJson(node.get(), name, material);
    for (const std::string& image : images) parser->bodyFromImageFile(node.get(), image, material);
    FUZZ_CHECK(!parser->bodyFromJson(node.get(), "\x01 no such outline", material), "a body for a missing name");
    return 0;
}
