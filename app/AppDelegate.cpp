#include "app/AppDelegate.h"

#include "app/MyHelper.h"
#include "app/Splash.h"
#include "hub/MainMenu.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/scene/Director.h"

using namespace engine;

bool AppDelegate::applicationDidFinishLaunching(bool skipSplash) {
    Label::setDefaultFont(kDefaultFont);
    auto& director = Director::instance();
    if (!director.isInitialized()) {
        DirectorConfig config;
        config.title = kAppName;
        if (!director.init(config)) logWarning("start-up: the view could not be made");
    }
    director.setAnimationInterval(1.0 / 60);
    const Size frame = director.getFrameSize();
    if (frame.height / 1280.0f < frame.width / 768.0f) {
        director.setDesignResolutionSize(768, 1280, FitPolicy::FixedHeight);
    } else {
        director.setDesignResolutionSize(768, 1280, FitPolicy::FixedWidth);
    }
    MyHelper::SetDesignResolutionSize({768, 1280});
    director.runWithScene(skipSplash ? MainMenu::createScene() : Splash::createScene());
    return true;
}
