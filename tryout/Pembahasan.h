#pragma once
// The answer review of one subject's exam: every question with its correct answer, the
// player's answer where it was wrong, a tick or a cross, and the tally in the header. Built
// from the answer record alone; it stores nothing.
#include <memory>
#include <string>
#include <vector>

#include "app/Screen.h"
#include "tryout/AnswerRecord.h"

namespace engine {
class Label;
class Scene;
class ScrollView;
}  // namespace engine

class Pembahasan : public screen::ScreenLayer {
public:
    static std::string xml_pembahasan;

    static std::shared_ptr<engine::Scene> createScene(const std::string& record);
    static std::shared_ptr<engine::Scene> createScene();
    bool init();

    void homeClick();

private:
    void buildHeader();
    void buildList();
    std::shared_ptr<engine::Node> itemBox(const tryout::AnswerItem& item, int number);

    screen::Header header_;
    engine::Label* tally_ = nullptr;
    engine::ScrollView* scroll_ = nullptr;
    std::vector<std::shared_ptr<engine::Node>> boxes_;
};
