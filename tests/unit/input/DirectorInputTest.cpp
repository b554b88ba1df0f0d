// Platform events through the Director: mouse and fingers become touches in design
// coordinates, keys become the game's codes, text goes to the focused sink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../scene/SceneTestSupport.h"
#include "engine/input/KeyCode.h"
#include "engine/input/TouchListener.h"

using engine::Director;
using engine::Touch;
using engine::Vec2;

namespace {

// Boots a headless director with one scene whose listeners record what reaches them: touches as
// text in `seen`, key codes in `keys`. Both lists grow through the whole test, so later
// expectations include earlier entries. mouse() goes through SDL's queue and needs a stepFrame()
// before anything shows, while key() hands the event straight to the director and takes effect at
// once.
class DirectorInput : public scene_test::HeadlessDirector {
protected:
    void SetUp() override {
        // The design is 768 x 1280 with y counted up, so window point (10, 630) becomes (20, (640
        // - 630) * 2) = (20, 20).
        boot(384, 640);  // half the design size: one pixel is two design units
        scene = scene_test::RecordingScene::make("s", nullptr);
        director().runWithScene(scene);
        auto l = engine::TouchListener::createOneByOne();
        // The comma expression records the touch and then returns true, which claims it, so its
        // moves and its end are delivered here too.
        l->onTouchBegan = [this](const Touch& t) { return seen.push_back("began " + where(t)), true; };
        l->onTouchMoved = [this](const Touch& t) { seen.push_back("moved " + where(t)); };
        l->onTouchEnded = [this](const Touch& t) { seen.push_back("ended " + where(t)); };
        scene->addTouchListener(l);
        auto k = engine::KeyListener::create();
        k->onKeyPressed = [this](int code) { keys.push_back(code); };
        scene->addKeyListener(k);
    }
    // Casting to int cuts off fractions, so the tests choose points that land on whole design
    // units.
    static std::string where(const Touch& t) {
        return std::to_string(t.id) + "@" + std::to_string(static_cast<int>(t.location.x)) + "," +
               std::to_string(static_cast<int>(t.location.y));
    }
    // For a motion event `button` means the button being held: left sets the left mask, and any
    // other value reports no button held at all.
    void mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = button == SDL_BUTTON_LEFT ? SDL_BUTTON_LMASK : 0;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
        }
        // SDL copies the event into its queue, so the local may go out of scope.
        SDL_PushEvent(&e);
    }
    void key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        director().handleEvent(e);
    }
    std::shared_ptr<scene_test::RecordingScene> scene;
    std::vector<std::string> seen;
    std::vector<int> keys;
};

TEST_F(DirectorInput, LeftMouseButtonIsTouchZeroInDesignCoordinates) {
    mouse(SDL_MOUSEBUTTONDOWN, 10, 630);
    mouse(SDL_MOUSEMOTION, 20, 620);
    mouse(SDL_MOUSEBUTTONUP, 30, 610);
    mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT);  // not a touch
    EXPECT_TRUE(seen.empty());  // events wait for a frame
    director().stepFrame();
    EXPECT_EQ(seen, (std::vector<std::string>{"began 0@20,20", "moved 0@40,40", "ended 0@60,60"}));
}

TEST_F(DirectorInput, MotionWithoutAPressIsNoTouch) {
    mouse(SDL_MOUSEMOTION, 20, 620, SDL_BUTTON_RIGHT);
    // The state mask says left is down, yet no button-down event came first, as when a drag starts
    // outside the window. A touch has to begin with a press.
    mouse(SDL_MOUSEMOTION, 20, 620);  // button held but never pressed here
    director().stepFrame();
    EXPECT_TRUE(seen.empty());
}

// SDL gives finger positions as fractions of the window from the top: 0.5 * 768 = 384 across, and
// (1 - 0.25) * 1280 = 960 up. Finger 3 arrives as touch 4, clear of touch 0, which the mouse uses.
TEST_F(DirectorInput, FingersAreTouchesWithTheirOwnIds) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 3;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    director().handleEvent(e);
    // The same event is reused, so the finger id stays 3 and the release matches the press.
    e.type = SDL_FINGERUP;
    e.tfinger.y = 0.25f;
    director().handleEvent(e);
    EXPECT_EQ(seen, (std::vector<std::string>{"began 4@384,640", "ended 4@384,960"}));
}

TEST_F(DirectorInput, BackgroundCancelsTouchesInProgress) {
    auto l = engine::TouchListener::createOneByOne();
    int cancelled = 0;
    l->onTouchBegan = [](const Touch&) { return true; };
    l->onTouchCancelled = [&](const Touch&) { ++cancelled; };
    scene->addTouchListener(l);
    // Feeds the input object directly, so the touch id is exactly the 1 queried below.
    director().input().touchBegan(1, {5, 5});
    director().enterBackground();
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(director().input().isTouchDown(1));
    // Pairs with enterBackground() so the director does not stay in the background.
    director().enterForeground();
}

TEST_F(DirectorInput, KeysBecomeGameCodesAndRepeatsAreDropped) {
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_ESCAPE, true);
    key(SDL_KEYDOWN, SDLK_F1);  // no meaning to the game
    key(SDL_KEYDOWN, SDLK_SPACE);
    // Four key-downs leave two entries: the repeat is dropped and F1 has no code.
    EXPECT_EQ(keys, (std::vector<int>{engine::KeyCode::Back, engine::KeyCode::Space}));
}

TEST_F(DirectorInput, HeldKeysAreKnownUntilReleasedOrTheWindowLetsThemGo) {
    auto& input = director().input();
    key(SDL_KEYDOWN, SDLK_d);
    key(SDL_KEYDOWN, SDLK_d, true);
    key(SDL_KEYDOWN, SDLK_LEFT);
    EXPECT_TRUE(input.isKeyDown(engine::KeyCode::letter('d')));
    // Releasing one key must not let go of the other, so Left is checked right after.
    key(SDL_KEYUP, SDLK_d);
    EXPECT_FALSE(input.isKeyDown(engine::KeyCode::letter('d')));
    EXPECT_TRUE(input.isKeyDown(engine::KeyCode::Left));
    // A key-up that goes to another window never comes: the held key is let go here.
    director().enterBackground();
    EXPECT_FALSE(input.isKeyDown(engine::KeyCode::Left));
    director().enterForeground();
    // The repeat, the release and the trip to the background add nothing: listeners hear one press
    // per key.
    EXPECT_EQ(keys, (std::vector<int>{engine::KeyCode::letter('d'), engine::KeyCode::Left}));
}

TEST_F(DirectorInput, LettersAndSpaceGoOnlyToTheTextFieldWhileTyping) {
    // The sinks do nothing because only what the key listener receives matters here.
    director().setTextInputSink([](const std::string&) {}, [](int) {});
    director().startTextInput();
    key(SDL_KEYDOWN, SDLK_w);
    key(SDL_KEYDOWN, SDLK_SPACE);
    // Up produces no text, so it reaches the listener even while typing.
    key(SDL_KEYDOWN, SDLK_UP);
    director().stopTextInput();
    director().clearTextInputSink();
    key(SDL_KEYDOWN, SDLK_w);
    // The single 'w' is the one pressed after typing stopped; the earlier 'w' and the space never
    // reached the listener.
    EXPECT_EQ(keys, (std::vector<int>{engine::KeyCode::Up, engine::KeyCode::letter('w')}));
}

TEST_F(DirectorInput, TextInputGoesToTheSinkWhileOn) {
    std::string typed;
    std::vector<int> edits;
    // Typed text and editing keys arrive through separate callbacks: strings in the first, key
    // codes in the second.
    director().setTextInputSink([&](const std::string& s) { typed += s; }, [&](int code) { edits.push_back(code); });
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    std::snprintf(t.text.text, sizeof t.text.text, "%s", "ab");
    // Setting a sink does not switch text input on; that takes startTextInput().
    director().handleEvent(t);  // off: dropped
    EXPECT_EQ(typed, "");

    director().startTextInput();
    EXPECT_TRUE(director().isTextInputActive());
    director().handleEvent(t);
    key(SDL_KEYDOWN, SDLK_BACKSPACE);
    key(SDL_KEYDOWN, SDLK_BACKSPACE, true);  // held backspace keeps deleting
    key(SDL_KEYDOWN, SDLK_ESCAPE);           // back still reaches the listeners
    EXPECT_EQ(typed, "ab");
    // Two entries, because repeats count for editing although key listeners never get them.
    EXPECT_EQ(edits, (std::vector<int>{engine::KeyCode::Backspace, engine::KeyCode::Backspace}));
    EXPECT_EQ(keys, (std::vector<int>{engine::KeyCode::Back}));

    director().stopTextInput();
    // The sink is still set, but with text input off Backspace is an ordinary key again and goes
    // to the listener.
    key(SDL_KEYDOWN, SDLK_BACKSPACE);
    EXPECT_EQ(keys, (std::vector<int>{engine::KeyCode::Back, engine::KeyCode::Backspace}));
}

TEST_F(DirectorInput, QuitEventEndsTheGame) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    // The quit event sits in SDL's queue until a frame collects it, so the director ends only
    // after this step.
    director().stepFrame();
    EXPECT_TRUE(director().hasEnded());
}

}  // namespace
