/*
 * Shows the result of an exam: score, stars, right and wrong counts, and the ways out to the
 * subject choice or the review. The result travels through static fields, which the three-argument
 * createScene fills before the screen exists and init then reads. From them init derives the
 * score, builds the panel from it and queues one timed show per star earned. Both exits go through
 * leave, which runs the closing animations only when the exit was accepted.
 */
#include "tryout/Hasil.h"

#include "app/AdmobHelper.h"
#include "app/MyHelper.h"
#include "app/ScreenRegistry.h"
#include "content/QuestionBank.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "tryout/PilihMapel.h"
#include "tryout/TryoutScreens.h"

using namespace engine;

namespace {

constexpr float kPanelWidth = 600, kPanelHeight = 740;
// The second ray picture starts 23 degrees off the first, so the two do not cover each other. One
// full turn takes kRaySeconds.
constexpr float kDimOpacity = 100, kRayTurn = 23, kRaySeconds = 2;
// On the panel, x and distance from its top.
constexpr float kStarX[3] = {104, 300, 496};
// Stars hang from their top edge, so the first distance runs from the panel's top to the top of a
// star, and the second from there down to its burst.
constexpr float kStarBelowTop = 93, kParticlesBelowStar = 143;
constexpr float kCloseX = 546, kCloseBelowTop = 45, kDetailX = 300, kDetailBelowTop = 620;
constexpr float kTextX = 300, kScoreBelowTop = 385, kRuleBelowTop = 420, kBenarBelowTop = 460,
                kSalahBelowTop = 520;
// The star show: star k fills after kFirstStar + k seconds, over kStarGrow seconds.
constexpr float kFirstStar = 0.5f, kStarGrow = 1.0f;
constexpr float kLeaveSeconds = 0.5f;

// The title bar: the subject's name, clear of the close button.
constexpr float kTitleX = 270, kTitleBelowTop = 44, kTitleSize = 48, kTitleWidth = 420;
const Color4 kTitleOutline(150, 89, 17, 255);
// Under the stars of a result without any, a word of courage.
constexpr float kCheerBelowTop = 305, kCheerSize = 30, kCheerWidth = 560;
const char* const kCheer = "Ayo belajar lagi, kamu pasti bisa!";

// A score that earns a star is a pass, shown green; below that it stays red.
const Color4 kRed(232, 25, 25, 255);
const Color4 kPassGreen(22, 140, 40, 255);

}  // namespace

// Static because the registered factory takes no arguments: a screen opened by name shows whatever
// result was stored last.
int Hasil::benar = 0;
int Hasil::salah = 0;
std::string Hasil::xml_pembahasan;

// Whole percent, rounded down: 2 right and 1 wrong give 200 / 3 = 66. A question counted neither
// right nor wrong does not lower the score, and no answers at all give 0 instead of a division by
// zero.
int Hasil::score(int right, int wrong) {
    const long total = static_cast<long>(right) + wrong;
    return total <= 0 ? 0 : static_cast<int>(static_cast<long>(right) * 100 / total);
}

// The limits themselves belong to the lower step: 16 of 20 right is 80 and earns two stars, 17 of
// 20 is 85 and earns three; exactly 40 earns none.
int Hasil::stars(int score) {
    if (score > 80) return 3;
    if (score > 60) return 2;
    if (score > 40) return 1;
    return 0;
}

std::shared_ptr<Scene> Hasil::createScene(int b, int s, const std::string& record) {
    benar = b;
    salah = s;
    xml_pembahasan = record;
    return createScene();
}

std::shared_ptr<Scene> Hasil::createScene() {
    return screen::createScene<Hasil>();
}

namespace {
const screen::Registration kScreen{"Hasil", [] { return Hasil::createScene(); }};
}  // namespace

// Order matters: showStar uses panel_ and fullStars_, which buildPanel sets, and its last callback
// uses rays_, so both must exist before the star loop.
bool Hasil::init() {
    start("Hasil", "Hasil", [this] { closeClick(); });
    const Size visible = Director::instance().getVisibleSize();
    auto dim = ColorLayer::create(screen::kBlack, visible.width, visible.height);
    dim->setOpacity(0);
    dim->runAction(FadeTo::create(0.5f, static_cast<uint8_t>(kDimOpacity)));
    dim_ = dim.get();
    addChild(dim, screen::layer::kDim);
    for (int k = 0; k < 2; ++k) {
        auto ray = screen::createRays();
        ray->setPosition(visible.width / 2, visible.height / 2);
        // Rays stay at scale zero, and so unseen, unless a third star is earned.
        ray->setScale(0);
        ray->setRotation(k == 0 ? 0 : kRayTurn);
        ray->setName("hasil-sinar");
        rays_[k] = ray.get();
        addChild(ray, screen::layer::kDim + 1);
    }
    const int shownScore = score(benar, salah);
    buildPanel(shownScore);
    const int s = stars(shownScore);
    for (int k = 0; k < s; ++k) showStar(k, k == 2);
    // The moment the panel has finished growing; detailClick ignores taps before it.
    readyAt_ = Director::instance().totalTime() + screen::kGrowSeconds;
    screen::playBackgroundMusic();
    return true;
}

void Hasil::buildPanel(int shownScore) {
    const Size visible = Director::instance().getVisibleSize();
    auto panel = Scale9Sprite::create("hint/kotak.png");
    std::shared_ptr<Node> node = panel;
    // Without the background picture a plain node carries the contents, so panel_ is never null
    // for the code that animates it.
    if (!panel) node = Node::create();
    node->setContentSize({kPanelWidth, kPanelHeight});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(visible.width / 2, visible.height / 2);
    node->setName("hasil-panel");
    node->setScale(0);
    node->runAction(screen::growIn());
    // Turns a distance from the top into an upward y: 93 below the top of the 740 high panel is y
    // 647.
    auto at = [](float x, float belowTop) { return Vec2{x, kPanelHeight - belowTop}; };
    for (int k = 0; k < 3; ++k) {
        if (auto empty = Sprite::create("ujian/bintang0.png")) {
            empty->setAnchorPoint({0.5f, 1});
            empty->setPosition(at(kStarX[k], kStarBelowTop));
            node->addChild(empty, 1);
        }
        if (auto full = Sprite::create("ujian/bintang1.png")) {
            full->setAnchorPoint({0.5f, 1});
            full->setPosition(at(kStarX[k], kStarBelowTop));
            // Full width but no height: the filled star lies unseen over the empty one until
            // showStar grows it from its top edge.
            full->setScale(1, 0);
            full->setName("hasil-bintang-" + MyHelper::ToString(k + 1));
            fullStars_[k] = full.get();
            node->addChild(full, 2);
        }
    }
    if (auto close = Button::create("hint/b_exit.png", "hint/b_exit2.png")) {
        close->setPosition(at(kCloseX, kCloseBelowTop));
        close->setName("hasil-tutup");
        close->addClickEventListener([this](Button*) { closeClick(); });
        node->addChild(close, 3);
    }
    if (auto detail = Button::create("ujian/b_detail.png", "ujian/b_detail2.png")) {
        detail->setPosition(at(kDetailX, kDetailBelowTop));
        detail->setName("hasil-detail");
        detail->addClickEventListener([this](Button*) { detailClick(); });
        node->addChild(detail, 3);
    }
    auto place = [&](LabelPtr label, float belowTop) {
        label->setPosition(at(kTextX, belowTop));
        node->addChild(label, 3);
    };
    const bool passed = stars(shownScore) > 0;
    const Color4 scoreColour = passed ? kPassGreen : kRed;
    place(screen::label("Nilai : " + MyHelper::ToString(shownScore), 60, scoreColour),
          kScoreBelowTop);
    place(screen::label(std::string(28, '-'), 30, scoreColour), kRuleBelowTop);
    if (!passed) {
        auto cheer = Label::createWithTTF(kCheer, screen::kFont, kCheerSize,
                                          Size{kCheerWidth, 0}, TextHAlignment::Center);
        cheer->setTextColor(screen::kBlack);
        cheer->setName("hasil-semangat");
        place(cheer, kCheerBelowTop);
    }
    // The subject comes from the current stage, not from the stored result; when none is found the
    // title stays empty.
    const std::optional<Subject> subject = QuestionBank::subject(MyHelper::stage);
    auto title = screen::label(subject ? subject->nama_mapel : std::string(), kTitleSize,
                               Color4(255, 255, 255, 255));
    title->enableOutline(kTitleOutline, 4);
    title->setMaxLineWidth(kTitleWidth);
    title->setName("hasil-judul");
    title->setPosition(at(kTitleX, kTitleBelowTop));
    node->addChild(title, 3);
    place(screen::label("Benar : " + MyHelper::ToString(benar), 48), kBenarBelowTop);
    place(screen::label("Salah : " + MyHelper::ToString(salah), 48), kSalahBelowTop);
    panel_ = node.get();
    addChild(node, screen::layer::kPanel);
}

// Star k fills, bursts and sounds; the third one sets the rays turning.
void Hasil::showStar(int k, bool last) {
    // A star whose picture failed to load is null here; the panel then runs the sequence in its
    // place, with the burst at the panel's origin.
    Sprite* star = fullStars_[k];
    Node* target = star ? static_cast<Node*>(star) : panel_;
    const Vec2 burst = star ? star->getPosition() - Vec2{0, kParticlesBelowStar} : Vec2{};
    // Runs after showStar has returned, so the burst position and the flag are captured by value.
    auto filled = CallFunc::create([this, burst, last] {
        if (auto particles = ParticleSystem::create("result/bintang_particle.plist")) {
            particles->setPosition(burst);
            particles->setName("hasil-partikel");
            panel_->addChild(particles, 4);
        }
        Audio::instance().playEffect("sound/star.mp3");
        if (!last) return;
        for (int r = 0; r < 2; ++r) {
            rays_[r]->runAction(screen::growIn());
            rays_[r]->runAction(
                RepeatForever::create(RotateBy::create(kRaySeconds, r == 0 ? 360.0f : -360.0f)));
        }
    });
    std::shared_ptr<Action> grow = screen::pop(kStarGrow);
    // The panel must not be popped in place of a missing star, so a wait of equal length keeps
    // sound and burst on time.
    if (!star) grow = DelayTime::create(kStarGrow);
    // Each star starts as the one before it is full: they grow from 0.5, 1.5 and 2.5 seconds and
    // burst at 1.5, 2.5 and 3.5.
    target->runAction(
        Sequence::create(DelayTime::create(kFirstStar + static_cast<float>(k)), grow, filled));
}

// Returns false, with nothing animated, when exit_ refuses to leave. The next scene is passed as a
// function, so it is not built here.
bool Hasil::leave(std::function<std::shared_ptr<Scene>()> next) {
    if (!exit_.leave(*this, kLeaveSeconds, screen::marker::kHasil, std::move(next), true))
        return false;
    panel_->runAction(screen::shrinkOut());
    dim_->runAction(FadeOut::create(kLeaveSeconds));
    for (Node* ray : rays_) ray->runAction(screen::shrinkOut());
    return true;
}

// Unlike detailClick, this does not wait for readyAt_, so the screen can be closed while the panel
// still grows. It is also the callback given to start in init.
void Hasil::closeClick() {
    leave([] { return PilihMapel::createScene(); });
}

void Hasil::detailClick() {
    AdmobHelper::ShowAdInterstitial();
    // Only once the panel has grown, and not while it goes.
    if (Director::instance().totalTime() < readyAt_ || exit_.hasBegun()) return;
    // The function given to leave holds its own copy of the record, so a later change of the
    // static field cannot alter what the review shows.
    const std::string record = xml_pembahasan;
    leave([record] { return tryout::reviewScene(record); });
}
