#pragma once
// The rest-break games as a child reaches them: the main menu's rest button, then a row of
// the chooser. Also a device whose outline file lacks some outlines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "../GameHarness.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/support/TempDir.h"

namespace minigame_test {

inline constexpr const char* kSquirrelRow = "game/game3.png";
inline constexpr const char* kSoccerRow = "game/game4.png";

// From the splash to the game of the chooser row `row`, past its fade.
inline void openGame(engine::testing::Harness& h, const char* row, const char* scene) {
    h.wait(8);
    ASSERT_EQ(h.sceneClass(), "MainMenu");
    engine::Node* rest = h.findNode("mainmenu/b_mainGame.png");
    ASSERT_TRUE(rest);
    h.tap(h.screenCentreOf(*rest));
    h.wait(2);
    ASSERT_EQ(h.sceneClass(), "PilihBermain");
    engine::Node* game = h.findNode(row);
    ASSERT_TRUE(game);
    h.tap(h.screenCentreOf(*game));
    h.wait(1.2);
    if (scene) {
        ASSERT_EQ(h.sceneClass(), scene);
    }
}

// The running screen's layer as its class.
template <class T>
T* running(const char* name) {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    return scene ? dynamic_cast<T*>(scene->getChildByName(name)) : nullptr;
}

// A device whose assets folder holds the shipped "data.json" without the named outlines, and
// with the entries of `added` (a JSON array of outline objects) after the rest.
class OutlinesWithout {
public:
    explicit OutlinesWithout(std::initializer_list<const char*> dropped, const char* added = "[]") {
        std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "../../../assets/data.json");
        std::stringstream text;
        text << in.rdbuf();
        rapidjson::Document doc;
        doc.Parse(text.str().c_str());
        auto& bodies = doc["rigidBodies"];
        for (auto it = bodies.Begin(); it != bodies.End();) {
            bool drop = false;
            for (const char* name : dropped) drop = drop || std::string((*it)["name"].GetString()) == name;
            it = drop ? bodies.Erase(it) : it + 1;
        }
        rapidjson::Document extra(&doc.GetAllocator());
        extra.Parse(added);
        for (auto& entry : extra.GetArray()) bodies.PushBack(entry, doc.GetAllocator());
        rapidjson::StringBuffer out;
        rapidjson::Writer<rapidjson::StringBuffer> writer(out);
        doc.Accept(writer);
        std::filesystem::create_directories(assets_.path());
        std::ofstream(std::filesystem::path(assets_.path()) / "data.json") << out.GetString();
    }
    engine::RuntimeOptions options() const {
        engine::RuntimeOptions o = headlessOptions();
        o.assetDir = assets_.path();
        return o;
    }

private:
    test_support::TempDir assets_;
};

}  // namespace minigame_test
