#include "hub/MainMenu.h"

#include "app/AdmobHelper.h"
#include "app/MyHelper.h"
#include "content/QuestionBank.h"
#include "engine/scene/Director.h"

using namespace engine;

std::shared_ptr<Scene> MainMenu::createScene() { return screen::createScene<MainMenu>(); }

bool MainMenu::init() {
    setName("MainMenu");
    AdmobHelper::setScreenName("[SCENE] Main Menu");
    LoadDataLevel();
    background_.add(*this, Color3{11, 191, 31});
    scheduleUpdate();
    return true;
}

void MainMenu::update(float dt) { background_.step(dt); }

void MainMenu::LoadDataLevel() {
    MyHelper::data_score.clear();
    counter_ = LoadCompletionTable(levels_);
}
