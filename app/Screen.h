#pragma once
// The screen kit: what every screen of the game shares, so a new screen only lays out its
// own parts. A screen is a `screen::ScreenLayer`:
//
//   std::shared_ptr<Scene> Foo::createScene() { return screen::createScene<Foo>(); }
//   const screen::Registration kScreen{"Foo", Foo::createScene};   // app/ScreenRegistry.h
//
//   bool Foo::init() {
//       start("Foo", "Foo", [this] { homeClick(); });   // name, report, back key, step, background
//       header_ = screen::addHeader(*this, "Judul", [this] { homeClick(); });
//       buildX(); ...                                    // parts at layer::kContent
//       addModal(dialog_, buildDialog(), {.dimOpacity = 125});
//       screen::playBackgroundMusic();
//       return true;
//   }
//   void Foo::homeClick() {
//       if (!exit_.leave(*this, 0.75f, marker::kLaporan, [] { return Bar::createScene(); })) return;
//       ... the exit animations ...
//   }
//
// `update` scrolls the background; override it only to add to that. Dialogs are `Modal`s:
// while one is open or moving nothing under it takes touches, no other opens, and its
// close acts once per opening. Leaving goes through `Exit`, which switches exactly once.
// Background work goes through `runInBackground`. Layout numbers are named constants;
// z orders come from `layer::`, shared numbers (font, backdrop green, header) from here.
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/platform/TaskPool.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "engine/scene/Scene.h"

namespace engine {
class Action;
class Button;
class EditBox;
class ColorLayer;
class DrawNode;
class Label;
class Node;
class ScrollView;
class Sprite;
}  // namespace engine

namespace screen {

// The game's font, the green most screens stand on with the pattern scrolling over it, and
// the header strip's height.
inline constexpr const char* kFont = "font/po.ttf";
inline constexpr engine::Color4 kBlack{0, 0, 0, 255};
inline constexpr engine::Color3 kBackdropGreen{11, 191, 31};
inline constexpr const char* kBackgroundPattern = "mainmenu/texture.png";
constexpr float kHeaderHeight = 128;
constexpr float kHeaderSlideSeconds = 0.25f;
// Where the game's title picture rests, in top-left design coordinates.
constexpr float kTitleX = 384, kTitleY = 300;
engine::Vec2 titleHome();

// A screen's drawing order, back to front.
namespace layer {
constexpr int kBackground = -100;  // the solid colour; the pattern lies just above it
constexpr int kContent = 0;
constexpr int kHeader = 10;
constexpr int kDim = 20;
constexpr int kPanel = 21;
}  // namespace layer

// What a screen writes to MyHelper::prevScene as it leaves, so the next one can tell where
// the player comes from.
namespace marker {
constexpr int kMainMenu = 1;     // left the main menu (the settings slide their header in)
constexpr int kBackToMenu = -1;  // left for the main menu (its title is already in place)
constexpr int kLaporan = 2;      // left the usage report
constexpr int kStage = 2;        // left the subject list
constexpr int kSoal = 4;         // left the level grid (a level opens, or back to the subjects)
constexpr int kBermain = 5;      // left a practice question (the next one skips its pop-ins)
constexpr int kKirimSoal = -2;   // left the question form for the main menu
constexpr int kRiwayat = 2;      // left the try-out history
constexpr int kPilihMapel = 2;   // left the try-out's subject list
constexpr int kSertifikat = 3;   // left the certificate (the history slides its header in)
constexpr int kBermain2 = 4;     // left an exam
constexpr int kHasil = 3;        // left a subject's result (the subject list slides its header in)
constexpr int kPembahasan = 2;   // left the answer review
constexpr int kPilihBermain = 2; // left the game chooser for the main menu
}  // namespace marker

// A new scene holding one new layer of class T, built at once. A layer that cannot be made
// or whose build step fails is left out (logged), and the scene stays empty.
template <class T>
std::shared_ptr<engine::Scene> createScene(std::shared_ptr<engine::Scene> scene = engine::Scene::create()) {
    std::shared_ptr<T> layer;
    try {
        layer = std::make_shared<T>();
    } catch (const std::bad_alloc&) {
        layer = nullptr;
    }
    // The scene must hold the layer while it builds: its steps and actions need a parent.
    if (layer) {
        scene->addChild(layer);
        if (!layer->init()) {
            layer->removeFromParent();
            layer = nullptr;
        }
    }
    if (!layer) engine::logWarning("screen: a layer could not be built; the scene stays empty");
    return scene;
}

// The patterned background that scrolls on across screens on the shared offsets.
class ScrollingBackground {
public:
    // Adds the screen's solid colour and the pattern to `layer`, behind everything.
    void add(engine::Node& layer, engine::Color3 color);
    // The per-frame step. `stageWrap`: the level-choice screen wraps x at 512 instead of 768.
    void step(float dt, bool stageWrap = false);
    engine::Sprite* sprite() const { return pattern_; }
    engine::ColorLayer* backdrop() const { return backdrop_; }

private:
    void show();
    engine::Sprite* pattern_ = nullptr;
    engine::ColorLayer* backdrop_ = nullptr;
};

// The picture as a sprite or, when its file is missing (already logged), an empty node in
// its place, so that the animations and steps chained on it still run and the screen goes on.
std::shared_ptr<engine::Node> pictureOrStandIn(const std::string& file);

// A one-line field for a child's name, in the game's face on the input-box picture.
std::shared_ptr<engine::EditBox> nameField(engine::Size size);

// The vertical lists and question views: the screen's width, hanging `top` below the top of
// the screen (under the header) down to its bottom edge, bouncing, without a bar. No banner
// takes a strip under them in this build, so they use the whole height.
std::shared_ptr<engine::ScrollView> listUnderHeader(const std::string& name, float top = kHeaderHeight);
// Such a view's height.
float listHeight(float top = kHeaderHeight);
// The inner height of such a view for content `contentHeight` tall from the inner top, with
// `endRoom` kept under it, so that scrolled to its end the content ends that far
// above the bottom edge (clear of a button floating over the list's foot). At least the view.
float listInnerHeight(float contentHeight, float endRoom = 0, float top = kHeaderHeight);
// A list with more below says so: a small arrow bobs over its lower edge, `raise` above it,
// while any of its content is hidden under that edge. Call it once the view is on `layer`.
void addMoreBelow(engine::Node& layer, engine::ScrollView& view, float raise = 0);

// The brown strip across the top with the screen's title and the home button.
struct Header {
    engine::Sprite* strip = nullptr;
    engine::Label* title = nullptr;  // null when the screen has no title
    engine::Button* home = nullptr;
};
Header addHeader(engine::Node& layer, const std::string& title, std::function<void()> homeClick);

// A picture button with a centred, outlined title in the game's font (dialog buttons).
std::shared_ptr<engine::Button> titledButton(const std::string& normal, const std::string& pressed,
                                             const std::string& title, float size, engine::Color4 outline,
                                             int outlineWidth, std::function<void()> click);

// The header's entrance: with `slide` it comes down from above the screen in kHeaderSlideSeconds,
// otherwise it is placed at once; its title fades in over 0.5 s either way.
void enterHeader(const Header& header, bool slide);

// The panel and button animations every screen uses: growing from scale 0 to 1 with
// back-out easing, and shrinking to 0 with back-in easing, over 0.5 s after `delay`.
constexpr float kGrowSeconds = 0.5f;
std::shared_ptr<engine::Action> growIn(float delay = 0);
std::shared_ptr<engine::Action> shrinkOut(float delay = 0);
// The same eases at a pace and size of the caller's: a pop to `scale` with back-out easing (a
// star, a mark, a pressed button), and its way back with back-in easing.
std::shared_ptr<engine::Action> pop(float seconds, float scale = 1);
// A pop to a squashed size: a pressed button wider than it is tall.
std::shared_ptr<engine::Action> pop(float seconds, float scaleX, float scaleY);
std::shared_ptr<engine::Action> popAway(float seconds, float scale = 0);

// A text in the game's font, black unless told otherwise, centred on its position unless
// `anchor` says otherwise.
std::shared_ptr<engine::Label> label(const std::string& text, float size, engine::Color4 color = kBlack,
                                     engine::Vec2 anchor = {0.5f, 0.5f});

// The rays that turn behind a winner's panel: the soft-light picture "result/sinar.png" drawn
// 1100 units across whatever its own size, centred on the node's position. It is one textured
// quad, so turning it costs the GPU a quad a frame and the CPU nothing. An empty node when the
// picture is missing.
constexpr float kRaysRadius = 550;
inline constexpr const char* kRaysPicture = "result/sinar.png";
std::shared_ptr<engine::Node> createRays();

// The pieces Exit is made of, for a screen that wants a press to restart its exit instead.
// First steps of leaving: the touch sound, then every action below the layer stops (a
// pending switch included, so pressing again restarts the exit).
void beginLeaving(engine::Node& layer);
// The switch step at the end of an exit animation: stops the per-frame step, writes
// prevScene, and replaces the running scene with what `next` builds.
void switchTo(engine::Node& layer, int prevScene, const std::function<std::shared_ptr<engine::Scene>()>& next);
// The back key (on release) calls `handler`; other keys are ignored.
void onBackKey(engine::Node& layer, std::function<void()> handler);
// The music's level while the settings' switch is on; switched off, it plays on silently.
constexpr float kMusicOn = 0.4f;
// Sets the music's level from the stored switch.
void applyMusicSwitch();
// Starts `file` looped, at the level the stored switch gives.
void startMusic(const std::string& file);
// Starts the menu music looped unless music is already playing.
void playBackgroundMusic();
void playTouchSound();
// An answer option's touch: its picture shows pressed while the finger is down and comes back
// when it lifts or slides off. True when the press ended on the option (with the touch sound
// played): the answer counts.
bool optionPressed(engine::Button::TouchEvent event, const std::function<void(bool pressed)>& picture);

// Leaving the screen, once: the first press that leaves wins and every later one (another
// button, the back key again) is ignored, so the switch happens exactly once. The switch runs
// on the layer itself, so no missing picture can keep the player on the screen.
class Exit {
public:
    // Presses during the next `seconds` are ignored (an entrance that must end first).
    void holdFor(float seconds);
    // Plays the touch sound (unless `quiet`); on the first press after the hold, stops every
    // action below `layer`, switches to what `next` builds after `seconds` (writing `marker` to
    // prevScene) and returns true. Otherwise returns false and the caller leaves its
    // animations alone.
    bool leave(engine::Node& layer, float seconds, int marker,
               std::function<std::shared_ptr<engine::Scene>()> next, bool quiet = false);
    // A game's way out, on the same once as leave(): switches to what `next` builds after
    // `seconds` (at once for 0), through a fade of `fadeSeconds` (none for 0). It plays no sound,
    // stops nothing and leaves prevScene as it is, so the game plays on under the fade.
    bool leaveGame(engine::Node& layer, std::function<std::shared_ptr<engine::Scene>()> next, float fadeSeconds = 0,
                   float seconds = 0);
    bool hasBegun() const { return begun_; }

private:
    bool begin();
    double readyAt_ = 0;
    bool begun_ = false;
};

// A dialog: a panel over a dim layer. It keeps its own state, so callers never guess it
// from the panel's scale or its running actions. Opening grows the panel and dims the screen;
// from then until it has shrunk away again the dim layer swallows every touch, so nothing
// under the dialog reacts. open() acts only when closed and no other dialog of the screen is
// open or moving; close() acts once per opening (asked during the growth, it follows it).
class Modal {
public:
    struct Look {
        uint8_t dimOpacity = 200;
        float dimIn = 0.5f;   // 0 dims at once
        float dimOut = 0.5f;
    };

    bool isOpen() const { return state_ == State::Open; }
    bool isClosed() const { return state_ == State::Closed; }
    bool isMoving() const { return state_ == State::Opening || state_ == State::Closing; }
    engine::Node* panel() const { return panel_; }

    bool open();
    // `closed` runs once the panel has shrunk away, when input under it is back on.
    bool close(std::function<void()> closed = {});
    // Closes this panel while `next` grows in its place; the dim stays as it is.
    bool handOver(Modal& next);

private:
    friend class ScreenLayer;
    enum class State { Closed, Opening, Open, Closing };
    void add(engine::Node& layer, std::shared_ptr<engine::Node> panel, Look look, const std::vector<Modal*>& group);
    void grow();
    void shrink();
    bool othersAtRest() const;

    engine::Node* panel_ = nullptr;
    engine::ColorLayer* dim_ = nullptr;
    Look look_;
    State state_ = State::Closed;
    bool closeAsked_ = false;  // close() came while the panel was still growing
    Modal* handOverTo_ = nullptr;
    std::function<void()> closed_;
    const std::vector<Modal*>* group_ = nullptr;
};

// The base of every screen: start() does what each screen's init() begins with, update()
// scrolls the shared background, and the screen's dialogs and exit live here.
class ScreenLayer : public engine::Layer {
public:
    void update(float dt) override { background_.step(dt); }

protected:
    // Names the layer (what expect-scene reads), reports "[SCENE] <reported>" to the host
    // (nothing when `reported` is empty),
    // sends the back key to `back`, starts the per-frame step and adds the background.
    void start(const std::string& name, const std::string& reported, std::function<void()> back,
               engine::Color3 backdrop = kBackdropGreen);
    // The same for a screen that draws its own background (the games): no background is added
    // and update() is the screen's own. The per-frame step starts now unless `step` is false (a
    // game that starts it after an opening pause, or a screen without one).
    void startWithoutBackground(const std::string& name, const std::string& reported, std::function<void()> back,
                                bool step = true);
    // Adds `panel` (a missing one is left out) as a dialog of this screen.
    void addModal(Modal& modal, std::shared_ptr<engine::Node> panel, Modal::Look look = {});

    ScrollingBackground background_;
    Exit exit_;

private:
    std::vector<Modal*> modals_;
};

// Work off the frame thread. `task` runs on the pool's worker of `kind` and may call its
// `report(text)` there; each text reaches `progress` on the frame thread, in order. Then
// `done(finished)` runs on the frame thread, `finished` false when the task threw. Neither
// runs once `owner` is gone, so a screen left meanwhile is never touched.
using Report = std::function<void(const std::string&)>;
void runInBackground(engine::Node& owner, std::function<void(const Report& report)> task, Report progress,
                     std::function<void(bool finished)> done, engine::TaskKind kind = engine::TaskKind::Other);

}  // namespace screen
