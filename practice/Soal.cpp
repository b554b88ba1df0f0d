/*
 * Builds the grid for the subject index in MyHelper::stage and hands the chosen level on through
 * MyHelper::soal. init() lays out hearts, grid, plate and subject name; afterwards update()
 * rereads the page view each frame, so plate and arrows follow swipes as well as arrow taps. A
 * button's tag carries its level, or -1 when locked, and tombolClick() decides from that tag
 * alone. Both ways out go through exit_.leave(), which lets one departure through and turns later
 * ones away. The node pointers kept here are raw: the scene tree owns the nodes.
 */
#include "practice/Soal.h"

#include "app/MyHelper.h"
#include "app/ScreenRegistry.h"
#include "content/QuestionBank.h"
#include "content/StoredKeys.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/PageView.h"
#include "practice/Bermain.h"
#include "practice/Lives.h"
#include "practice/Stage.h"

using namespace engine;

namespace {

// Heights below the top of the screen.
constexpr float kLivesBelowTop = 64, kPlateBelowTop = 215, kFirstRowBelowTop = 390;
constexpr float kArrowOffset = 242;  // the page arrows either side of the plate
constexpr float kPlateLabelRaise = 9, kNumberRaise = 4;
constexpr float kRowPitch = 150, kColumnPitch = 160;
constexpr float kPopInStep = 0.05f;
// Leaving: the plate shrinks, then waits a little before the switch.
constexpr float kOpenExit = 1.0f, kHomeExit = 0.75f;
// The subject's name stands under the grid's last row.
constexpr float kNameBelowLastRow = 125, kNameSize = 54;
const Color4 kNameOutline(150, 89, 17, 255);
// A level opened since the grid was last shown pops once it has grown in, with a sparkle.
constexpr float kGreetScale = 1.25f, kGreetSeconds = 0.2f;
const char* const kSparkle = "result/bintang_particle.plist";
// A locked level shakes its head and knocks softly.
constexpr float kShakeDegrees = 9, kShakeStep = 0.06f;
const char* const kLockedSound = "sound/terkunci.mp3";

// The solved-level row of the chosen subject; none when the subject is not in the table.
const std::vector<int>* chosenRow() {
    // The subject index is checked before use, so callers must handle null. buildGrid() then
    // treats the subject as having no levels.
    const int s = MyHelper::stage;
    if (s < 0 || static_cast<size_t>(s) >= MyHelper::data_score.size()) return nullptr;
    return &MyHelper::data_score[static_cast<size_t>(s)];
}

}  // namespace

// Static because each visit builds a new Soal: buildGrid() of one visit leaves its open levels
// here for the next visit to compare with.
std::map<int, std::vector<bool>> Soal::lastShownOpen;

std::shared_ptr<Scene> Soal::createScene() {
    return screen::createScene<Soal>();
}

namespace {
const screen::Registration kScreen{"Soal", Soal::createScene};
}

bool Soal::init() {
    start("Soal", "", [this] { homeClick(); });
    screen::addHeader(*this, "", [this] { homeClick(); });
    const Size visible = Director::instance().getVisibleSize();
    practice::showLives(
        practice::addLives(*this, visible.height - kLivesBelowTop, screen::layer::kHeader + 1),
        StoredKeys::nyawa(), visible.width / 2);
    buildGrid();
    buildPlate();
    buildSubjectName();
    // Runs after the grid and the plate exist, since it reads pages_, pageCount_ and the label, so
    // the arrows are already right before the first update.
    showPage();
    screen::playBackgroundMusic();
    return true;
}

void Soal::buildPlate() {
    const Size visible = Director::instance().getVisibleSize();
    const float y = visible.height - kPlateBelowTop;
    if (auto plate = Sprite::create("level/level.png")) {
        plate->setPosition(visible.width / 2, y);
        plate->setScale(0);
        plate->runAction(screen::growIn());
        auto label = Label::createWithTTF("LEVEL 1", screen::kFont, 60);
        const Size size = plate->getContentSize();
        // The label is a child of the plate, so it is placed in the plate's own coordinates and
        // grows and shrinks along with it.
        label->setPosition(size.width / 2, size.height / 2 + kPlateLabelRaise);
        plateLabel_ = label.get();
        plate->addChild(label);
        plate_ = plate.get();
        addChild(plate, screen::layer::kContent + 1);
    }
    auto menu = Menu::create();
    // With the menu at the origin, the arrows can be placed in this layer's coordinates.
    menu->setPosition(0, 0);
    auto arrow = [&](const char* normal, const char* pressed, float x,
                     std::function<void()> click) -> MenuItemImage* {
        auto item =
            MenuItemImage::create(normal, pressed, [click = std::move(click)](Node*) { click(); });
        // An arrow without its picture stays null in next_ or prev_, so showPage() and shrinkAll()
        // test both before using them.
        if (!item) return nullptr;
        item->setPosition(x, y);
        item->setScale(0);
        item->runAction(screen::growIn());
        MenuItemImage* raw = item.get();
        menu->addItem(item);
        return raw;
    };
    next_ = arrow("level/b_right.png", "level/b_right2.png", visible.width / 2 + kArrowOffset,
                  [this] { nextClick(); });
    prev_ = arrow("level/b_left.png", "level/b_left2.png", visible.width / 2 - kArrowOffset,
                  [this] { prevClick(); });
    addChild(menu, screen::layer::kContent + 1);
}

void Soal::buildGrid() {
    const Size visible = Director::instance().getVisibleSize();
    auto pages = PageView::create();
    pages->setContentSize(visible);
    pages->setAnchorPoint({0, 0});
    pages->setPosition(0, 0);
    pages->setTouchEnabled(true);
    pages->setSwallowTouches(true);
    pages->setName("soal-pages");
    pages_ = pages.get();

    const std::vector<int>* row = chosenRow();
    const int n = row ? static_cast<int>(row->size()) : 0;
    if (n == 0)
        engine::log("Soal: subject %d has no questions to show; the grid is empty",
                    MyHelper::stage);
    // Rounds up, so a partly filled page counts: 23 levels give (23 + 19) / 20 = 2 pages, the
    // second with 3 buttons. No levels give 0 pages, and showPage() then hides both arrows.
    pageCount_ = (n + kPerPage - 1) / kPerPage;
    for (int p = 0; p < pageCount_; ++p) {
        auto page = Node::create();
        const int first = p * kPerPage;
        const int onPage = std::min(kPerPage, n - first);
        for (int k = 0; k < onPage; ++k) {
            const int r = k / kPerRow;
            const int rowsFull = onPage / kPerRow;
            // Every row holds four except a shorter last one, which is centred like the rest.
            const int inRow = r < rowsFull ? kPerRow : onPage % kPerRow;
            const int c = k % kPerRow;
            // A row of even length has no middle button, so it shifts by half a pitch to stay
            // centred. Four buttons stand at -240, -80, 80 and 240 from the middle of the screen;
            // three need no shift and stand at -160, 0 and 160.
            const float even = inRow % 2 == 0 ? kColumnPitch / 2 : 0;
            const float x = visible.width / 2 - static_cast<float>(inRow / 2) * kColumnPitch +
                            even + kColumnPitch * static_cast<float>(c);
            const float y = visible.height - kFirstRowBelowTop - kRowPitch * static_cast<float>(r);
            addLevelButton(*page, first + k, {x, y});
        }
        pages->addPage(page);
    }
    addChild(pages, screen::layer::kContent);
    // Must come after the loop: addLevelButton() compares each level with the previous visit's
    // list, and storing the new one earlier would leave nothing to greet.
    lastShownOpen[MyHelper::stage] = open_;
}

void Soal::buildSubjectName() {
    const std::vector<Subject> subjects = QuestionBank::subjects();
    const int s = MyHelper::stage;
    if (s < 0 || static_cast<size_t>(s) >= subjects.size()) return;
    const Size visible = Director::instance().getVisibleSize();
    auto name = screen::label(subjects[static_cast<size_t>(s)].nama_mapel, kNameSize, Color4(255, 255, 255, 255));
    name->enableOutline(kNameOutline, 6);
    name->setName("soal-mapel");
    // Measured from a full page, whatever the page really holds: 390 + 4 * 150 + 125 = 1115 below
    // the top, so the name stays put when a page has fewer rows.
    name->setPosition(visible.width / 2, visible.height - kFirstRowBelowTop -
                                             kRowPitch * static_cast<float>(kPerPage / kPerRow - 1) -
                                             kNameBelowLastRow);
    name->setOpacity(0);
    name->runAction(FadeIn::create(screen::kGrowSeconds));
    addChild(name, screen::layer::kContent + 1);
}

void Soal::addLevelButton(Node& page, int level, Vec2 at) {
    const int s = MyHelper::stage;
    // The first level is open without asking the stored keys, so a subject with questions has at
    // least one level to play.
    const bool locked = level > 0 && !StoredKeys::opened(s, level);
    const std::vector<int>* row = chosenRow();
    const bool solved = !locked && row && (*row)[static_cast<size_t>(level)] == 1;
    ButtonPtr button = locked   ? Button::create("level/b1.png")
                       : solved ? Button::create("level/b3.png", "level/b3_.png")
                                : Button::create("level/b2.png", "level/b2_.png");
    // Recorded before the picture check, so that a missing button still takes its place and index
    // i of open_ remains level i. Levels must therefore be added in ascending order, as
    // buildGrid() does.
    open_.push_back(!locked);
    if (!button) return;
    button->setTag(locked ? -1 : level);
    button->setName("level-" + MyHelper::ToString(level + 1));
    if (!locked) {
        auto number = Label::createWithTTF(MyHelper::ToString(level + 1), screen::kFont, 60);
        number->enableOutline(Color4(0, 0, 0, 255), 6);
        const Size size = button->getContentSize();
        number->setPosition(size.width / 2, size.height / 2 + kNumberRaise);
        button->addChild(number, 1);
    }
    button->addClickEventListener([this](Button* b) { tombolClick(b); });
    button->setPosition(at);
    button->setScale(0);
    // The stagger counts levels over the whole grid, not per page: level index 4 gets 0.2 and
    // index 20, the first on the second page, gets 1.0. greetOpened() repeats this product to wait
    // for the same moment, so the two must change together.
    button->runAction(screen::growIn(kPopInStep * static_cast<float>(level)));
    buttons_.push_back(button.get());
    page.addChild(button);
    const auto& before = lastShownOpen;
    const auto was = before.find(s);
    // A subject not shown before in this run has no entry, so nothing is greeted on its first
    // visit. A level beyond the end of the old list is not greeted either.
    const bool openedSince = !locked && was != before.end() &&
                             static_cast<size_t>(level) < was->second.size() && !was->second[static_cast<size_t>(level)];
    if (openedSince) greetOpened(*button, level);
}

// After its grow-in the level pops once, and a burst of stars leaves it.
void Soal::greetOpened(Button& button, int level) {
    // The raw pointer holds because the callback belongs to an action of the button itself. The
    // sparkle goes on the button's parent, where getPosition() is valid as it stands and the pop
    // does not scale the stars.
    Button* greeted = &button;
    button.runAction(Sequence::create(
        DelayTime::create(kPopInStep * static_cast<float>(level) + screen::kGrowSeconds),
        CallFunc::create([greeted] {
            if (auto sparkle = ParticleSystem::create(kSparkle)) {
                sparkle->setName("soal-kilau");
                sparkle->setPosition(greeted->getPosition());
                sparkle->setAutoRemoveOnFinish(true);
                greeted->getParent()->addChild(sparkle, 1);
            }
        }),
        screen::pop(kGreetSeconds, kGreetScale), screen::pop(kGreetSeconds, 1)));
}

// A tap on a locked level while it still shakes from the last one changes nothing.
void Soal::shake(Button& button) {
    // The exit is tested first, so a leaving screen adds nothing to shaking_. insert() reports
    // false for a button already in the set, and the callback at the end of the sequence takes it
    // out again. The swings go to 9, -9, 5.4, -2.7 and 0 degrees over 0.48 seconds in all.
    if (exit_.hasBegun() || !shaking_.insert(&button).second) return;
    Audio::instance().playEffect(kLockedSound);
    Button* shaken = &button;
    button.runAction(Sequence::create(
        RotateTo::create(kShakeStep, kShakeDegrees), RotateTo::create(kShakeStep * 2, -kShakeDegrees),
        RotateTo::create(kShakeStep * 2, kShakeDegrees * 0.6f), RotateTo::create(kShakeStep * 2, -kShakeDegrees * 0.3f),
        RotateTo::create(kShakeStep, 0), CallFunc::create([this, shaken] { shaking_.erase(shaken); })));
}

void Soal::update(float dt) {
    ScreenLayer::update(dt);
    showPage();
}

// The plate names the page, and the arrows show only where there is a page to go to.
void Soal::showPage() {
    const int current = pages_ ? pages_->getCurrentPageIndex() : 0;
    if (plateLabel_) plateLabel_->setString("LEVEL " + MyHelper::ToString(current + 1));
    if (prev_) prev_->setVisible(current > 0);
    if (next_) next_->setVisible(current + 1 < pageCount_);
}

void Soal::nextClick() {
    screen::playTouchSound();
    const int current = pages_->getCurrentPageIndex();
    // The bound is checked again here, so a tap on the last page plays the touch sound but does
    // not scroll.
    if (current + 1 < pageCount_) pages_->scrollToPage(current + 1);
    showPage();
}

void Soal::prevClick() {
    screen::playTouchSound();
    const int current = pages_->getCurrentPageIndex();
    if (current > 0) pages_->scrollToPage(current - 1);
    showPage();
}

void Soal::shrinkAll() {
    for (MenuItemImage* arrow : {next_, prev_}) {
        if (arrow) arrow->runAction(screen::shrinkOut());
    }
    for (Button* button : buttons_) {
        button->setRotation(0);  // a locked level stopped mid-shake stands straight again
        button->runAction(screen::shrinkOut());
    }
}

void Soal::tombolClick(Button* button) {
    if (button->getTag() < 0) {
        shake(*button);
        return;
    }
    const int level = button->getTag();
    // A refused leave() returns before anything is written, so a second tap cannot replace the
    // level chosen by the first.
    if (!exit_.leave(*this, kOpenExit, screen::marker::kSoal,
                     [] { return Bermain::createScene(); }))
        return;
    MyHelper::soal = level;
    if (plate_) plate_->runAction(screen::shrinkOut());
    shrinkAll();
    // Taps during the exit wait now reach no level button. homeClick() leaves them enabled and
    // relies on exit_, which both shake() and tombolClick() consult.
    for (Button* b : buttons_) b->setEnabled(false);
}

void Soal::homeClick() {
    if (!exit_.leave(*this, kHomeExit, screen::marker::kSoal, [] { return Stage::createScene(); }))
        return;
    if (plate_) plate_->runAction(screen::shrinkOut());
    shrinkAll();
}
