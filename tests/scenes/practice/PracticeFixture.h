#pragma once
// A device with a question bank of its own, and the ways a player walks to a question.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "../GameHarness.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/support/TempDir.h"

namespace practice_test {

namespace fs = std::filesystem;

struct Q {
    std::string text = "Soal";
    std::vector<std::string> wrong = {"Salah"};
    std::optional<std::string> image;
    std::string right = "Benar";
    std::string raw;  // when set, the entry as written (for malformed content)
};

// n plain questions "Soal 1" ... "Soal n" with one wrong answer each.
inline std::vector<Q> plain(int n) {
    std::vector<Q> qs;
    for (int j = 0; j < n; ++j) {
        Q q;
        q.text = "Soal " + std::to_string(j + 1);
        qs.push_back(q);
    }
    return qs;
}

struct Device {
    Device() : dir(temp.path()) { fs::create_directories(dir / "data"); }

    engine::RuntimeOptions options(int width = 768, int height = 1280) const {
        auto o = headlessOptions(width, height);
        o.dataDir = (dir / "data").string();
        if (!assets.empty()) o.assetDir = assets;
        return o;
    }

    // One subject per entry; a subject without a file ("missing") names a file not written.
    struct Subject {
        std::vector<Q> questions;
        bool missing = false;
        std::string suara = "sound/mapel/shalat.mp3";
    };
    void useBank(const std::vector<Subject>& subjects) {
        const fs::path root = dir / "assets";
        fs::create_directories(root / "soal");
        std::string index = "<array>";
        for (size_t i = 0; i < subjects.size(); ++i) {
            const std::string file = "soal/uji" + std::to_string(i) + ".plist";
            index +=
                "<dict><key>soal</key><string>" + file +
                "</string><key>nama_mapel</key><string>Mapel " + std::to_string(i) +
                "</string><key>icon</key><string>mapel/icon_shalat.png</string><key>suara</key>"
                "<string>" + subjects[i].suara + "</string></dict>";
            if (subjects[i].missing) continue;
            std::string body = "<array>";
            for (const Q& q : subjects[i].questions) body += entry(q);
            std::ofstream(root / file) << plist(body + "</array>");
        }
        std::ofstream(root / "datasoal.plist") << plist(index + "</array>");
        assets = root.string() + "/";
    }
    void useBank(const std::vector<std::vector<Q>>& subjects) {
        std::vector<Subject> all;
        for (const auto& qs : subjects) all.push_back({qs});
        useBank(all);
    }

    static std::string plist(const std::string& body) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body +
               "</plist>\n";
    }
    static std::string entry(const Q& q) {
        if (!q.raw.empty()) return q.raw;
        std::string e = "<dict><key>pertanyaan</key><string>" + q.text + "</string>";
        if (q.image) e += "<key>image</key><string>" + *q.image + "</string>";
        e += "<key>jawaban_benar</key><string>" + q.right + "</string><key>jawaban</key><array>";
        for (const auto& w : q.wrong) e += "<dict><key>teks</key><string>" + w + "</string></dict>";
        return e + "</array></dict>";
    }

    test_support::TempDir temp;
    fs::path dir;
    std::string assets;
};

inline void tapNode(engine::testing::Harness& h, const std::string& name) {
    engine::Node* node = h.findNode(name);
    ASSERT_TRUE(node) << name << " is not shown";
    h.tap(h.screenCentreOf(*node));
}

inline void tapText(engine::testing::Harness& h, const std::string& text) {
    engine::Label* label = h.findLabel(text);
    ASSERT_TRUE(label) << text << " is not shown";
    h.tap(h.screenCentreOf(*h.tapTargetFor(label)));
}

inline void toStage(engine::testing::Harness& h) {
    h.wait(8.2);
    ASSERT_EQ(h.sceneClass(), "MainMenu");
    tapNode(h, "mainmenu/btn_mulai.png");
    h.wait(1.0);
    ASSERT_EQ(h.sceneClass(), "Stage");
    h.wait(1.5);  // every button has popped in
}

inline void toGrid(engine::testing::Harness& h, int subject = 0) {
    toStage(h);
    tapText(h, "Mapel " + std::to_string(subject));
    h.wait(1.1);
    ASSERT_EQ(h.sceneClass(), "Soal");
    h.wait(1.6);
}

// From the grid: the level's button, then the question once its options have popped in.
inline void openLevel(engine::testing::Harness& h, int level) {
    tapNode(h, "level-" + std::to_string(level + 1));
    h.wait(1.1);
    ASSERT_EQ(h.sceneClass(), "Bermain");
    h.wait(1.5);
}

// Every shown sprite of `file` in the running scene, in drawing order.
inline std::vector<engine::Sprite*> sprites(const std::string& file) {
    std::vector<engine::Sprite*> found;
    std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
        if (!n.isVisible()) return;
        if (auto* s = dynamic_cast<engine::Sprite*>(&n); s && s->getFileName() == file)
            found.push_back(s);
        for (const auto& c : n.getChildren()) walk(*c);
    };
    if (engine::Node* scene = engine::Director::instance().getRunningScene()) walk(*scene);
    return found;
}

// The node's centre on screen, x in design units from the left.
inline float centreX(const engine::Node& n) {
    const engine::Size s = n.getContentSize();
    return n.convertToWorldSpace({s.width / 2, s.height / 2}).x;
}

}  // namespace practice_test
