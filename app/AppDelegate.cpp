#include "app/AppDelegate.h"

#include "app/MessagePanel.h"
#include "app/MyHelper.h"
#include "app/Screen.h"
#include "app/ScreenRegistry.h"
#include "content/Profiles.h"
#include "content/QuestionBank.h"
#include "content/StoredKeys.h"
#include "app/Splash.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Label.h"
#include "engine/scene/Director.h"
#include "engine/ui/Toast.h"

using namespace engine;

namespace {
std::string firstScreen_;
bool profileAsked_ = false;

// How often the time played today grows; a session shorter than this counts nothing.
constexpr float kTallySeconds = 15;

// The time played is counted on the frame clock, so a game in the background counts nothing.
// The step belongs to no screen: it runs on across every scene switch.
void startPlayTally() {
    auto& scheduler = Director::instance().scheduler();
    scheduler.unschedule("play-time", nullptr);
    scheduler.schedule([](float) { StoredKeys::addPlaySeconds(StoredKeys::today(StoredKeys::kDayKeyDate), kTallySeconds); },
                       nullptr, kTallySeconds, "play-time");
}
}  // namespace

std::shared_ptr<Scene> AppDelegate::createFirstScreen() {
    // Several children share the device: each start asks who plays, unless one was named.
    if (firstScreen_.empty() && !profileAsked_ && Profiles::chooserDue()) return screen::named("PilihProfil")();
    if (!firstScreen_.empty()) {
        if (const screen::ScreenEntry* entry = screen::findScreen(firstScreen_)) return entry->create();
        logWarning("start-up: no screen is called \"%s\"; opening the main menu", firstScreen_.c_str());
    }
    return screen::named("MainMenu")();
}

bool AppDelegate::applicationDidFinishLaunching(bool skipSplash, const std::string& firstScreen,
                                               const std::string& profile) {
    firstScreen_ = firstScreen;
    profileAsked_ = !profile.empty();
    // The text the engine draws for the game (toasts, button titles, text boxes) is in its font.
    Label::setDefaultFont(screen::kFont);
    screen::useMessagePanel();
    // Told once, on the frame thread, whichever thread found that nothing can be saved.
    SettingsStore::instance().setCannotSaveNotice([] {
        MainThreadQueue::instance().post([] { Toast::show(kCannotSaveText, 4.0f); });
    });
    SettingsStore::instance().setDamagedNotice([] {
        MainThreadQueue::instance().post([] { Toast::show(kDamagedStoreText, 4.0f); });
    });
    Profiles::startUp(FileUtils::instance().getWritablePath(), profile);
    auto& director = Director::instance();
    if (!director.isInitialized()) {
        DirectorConfig config;
        config.title = kWindowTitle;
        if (!director.init(config)) logWarning("start-up: the view could not be made");
    }
    director.setAnimationInterval(1.0 / 60);
    // A portrait design on a wide screen: the bars beside it continue the screens' backdrop.
    director.setLetterboxBars(screen::kBackgroundPattern, engine::Color4(screen::kBackdropGreen));
    const Size frame = director.getFrameSize();
    if (frame.height / 1280.0f < frame.width / 768.0f) {
        director.setDesignResolutionSize(768, 1280, FitPolicy::FixedHeight);
    } else {
        director.setDesignResolutionSize(768, 1280, FitPolicy::FixedWidth);
    }
    MyHelper::SetDesignResolutionSize({768, 1280});
    startPlayTally();
    if (!skipSplash) {
        director.runWithScene(Splash::createScene());
    } else if (firstScreen_.empty()) {
        director.runWithScene(createFirstScreen());
    } else {
        // What the splash would have loaded, for a screen that does not load it itself.
        std::string levels;
        LoadCompletionTable(levels, MyHelper::data_score);
        director.runWithScene(createFirstScreen());
    }
    return true;
}
