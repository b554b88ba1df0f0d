#pragma once
// The usage report: one box per subject with how often it was played, the last day it was
// practised and how many of its questions are solved.
#include <memory>
#include <vector>

#include "app/Screen.h"
#include "content/QuestionBank.h"

namespace engine {
class Scene;
}

class Laporan : public screen::ScreenLayer {
public:
    static std::shared_ptr<engine::Scene> createScene();
    bool init();
    void homeClick();

private:
    void addSubjectBox(engine::Node& container, const Subject& subject, int index, float innerHeight);

    screen::Header header_;
    std::vector<std::shared_ptr<engine::Node>> boxes_;  // held until the scene goes
};
