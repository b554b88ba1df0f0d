/*
 * Lists the subjects of the question bank in a scrolling column and passes the chosen one on
 * through MyHelper::stage. buildList makes the buttons, and each button's tag is its position in
 * subjects_. The same index picks a row of MyHelper::data_score, so the order of the bank and the
 * rows of that table have to agree. buttonClick and homeClick both ask exit_.leave for the scene
 * switch and start their closing animations only if it accepts.
 */
#include "practice/Stage.h"

#include <algorithm>
#include <numeric>

#include "app/MyHelper.h"
#include "app/ScreenRegistry.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "hub/MainMenu.h"
#include "practice/Soal.h"

using namespace engine;

namespace {

// The list fills the screen between the header and a bottom margin.
constexpr float kListMargins = 238;
// Buttons, one under the other: the first centre lies kFirstCentre below the top.
constexpr float kPitch = 130, kFirstCentre = 86, kListTrim = 42;
// Inside a button: the icon overhangs the left edge; name and count sit on one line.
constexpr float kIconScale = 0.8f, kIconOverhang = 20;
constexpr float kNameX = 328, kCountX = 660, kTextBelowTop = 39, kTextSize = 40;
// Buttons pop in one after another.
constexpr float kFirstDelay = 0.25f, kDelayStep = 0.125f;
// Leaving: home lifts the header away; a chosen subject fades the title and waits.
constexpr float kHomeExit = 0.75f, kChooseExit = 1.0f;

LabelPtr blackText(const std::string& text) {
    auto label = Label::createWithTTF(text, screen::kFont, kTextSize);
    label->setTextColor(Color4(0, 0, 0, 255));
    return label;
}

// Adds up the row, which equals the number of solved questions as long as its entries are 0 or 1:
// {1, 0, 1, 1} gives 3. A subject without a row counts as 0.
int solvedIn(int subject) {
    if (subject < 0 || static_cast<size_t>(subject) >= MyHelper::data_score.size()) return 0;
    const auto& row = MyHelper::data_score[static_cast<size_t>(subject)];
    return std::accumulate(row.begin(), row.end(), 0);
}

}  // namespace

std::shared_ptr<Scene> Stage::createScene() {
    return screen::createScene<Stage>();
}

namespace {
const screen::Registration kScreen{"Stage", Stage::createScene};
}

bool Stage::init() {
    // Stopping comes first; in the other order it would cut off the spoken prompt as well.
    Audio::instance().stopAllEffects();
    Audio::instance().playEffect("sound/pilih_mata_pelajaran.mp3");
    start("Stage", "Stage", [this] { homeClick(); });
    // The header is kept because the exits animate its parts: the title fades for a chosen
    // subject, the strip slides away for home.
    header_ = screen::addHeader(*this, "Mata Pelajaran", [this] { homeClick(); });
    screen::enterHeader(header_, MyHelper::prevScene == screen::marker::kMainMenu);
    buildList();
    screen::playBackgroundMusic();
    return true;
}

// This screen's pattern wraps sooner than the others'.
void Stage::update(float dt) {
    // ScreenLayer::update is not called from this override, so anything added to the base's frame
    // step has to be repeated here to reach this screen.
    background_.step(dt, true);
}

void Stage::buildList() {
    const Size visible = Director::instance().getVisibleSize();
    auto scroll = screen::listUnderHeader(kListMargins, "stage-scroll");
    scroll->setTouchEnabled(true);
    scroll->setSwallowTouches(true);

    subjects_ = QuestionBank::subjects();
    const float n = static_cast<float>(subjects_.size());
    // The container is never shorter than the view. With a screen 1280 high, ten subjects need
    // 1300 + 42 = 1342, while five need only 692 and get 1042. The trim of 42 is 2 * 86 - 130,
    // which leaves the last centre 86 above the bottom, just as the first lies 86 below the top.
    const float innerHeight = std::max(visible.height - kListMargins, kPitch * n + kListTrim);
    scroll->setInnerContainerSize({visible.width, innerHeight});
    for (size_t i = 0; i < subjects_.size(); ++i) {
        addSubjectButton(*scroll->getInnerContainer(), subjects_[i], static_cast<int>(i),
                         innerHeight);
    }
    addChild(scroll, screen::layer::kContent);
}

void Stage::addSubjectButton(Node& container, const Subject& subject, int i, float innerHeight) {
    const Size visible = Director::instance().getVisibleSize();
    auto button = Button::create("stage/b_kelas2.png", "stage/b_kelas2_.png");
    if (!button) return;
    const Size size = button->getContentSize();
    button->setTag(i);
    button->addClickEventListener([this](Button* b) { buttonClick(b); });
    button->setPosition(visible.width / 2,
                        innerHeight - kFirstCentre - kPitch * static_cast<float>(i));

    if (!subject.icon.empty()) {
        if (auto icon = Sprite::create(subject.icon)) {
            icon->setScale(kIconScale);
            // The offset uses the icon's unscaled width: an icon 100 wide is placed at x = 50 - 20
            // = 30, whatever kIconScale is.
            icon->setPosition(icon->getContentSize().width / 2 - kIconOverhang, size.height / 2);
            button->addChild(icon, 1);
        }
    }
    auto name = blackText(subject.nama_mapel);
    name->setPosition(kNameX, size.height - kTextBelowTop);
    button->addChild(name, 1);
    auto count = blackText(MyHelper::ToString(solvedIn(i)));
    count->setPosition(kCountX, size.height - kTextBelowTop);
    count->setName("stage-solved-" + MyHelper::ToString(i));
    button->addChild(count, 1);

    button->setScale(0);
    // The third button, i = 2, gets 0.25 + 2 * 0.125 = 0.5.
    button->runAction(screen::growIn(kFirstDelay + kDelayStep * static_cast<float>(i)));
    buttons_.push_back(button.get());
    container.addChild(button);
}

void Stage::shrinkButtons() {
    for (Button* button : buttons_) button->runAction(screen::shrinkOut());
}

void Stage::buttonClick(Button* button) {
    // A second choice while the first is leaving keeps the first subject and its voice.
    if (exit_.hasBegun()) return;
    Audio::instance().stopAllEffects();
    if (!exit_.leave(*this, kChooseExit, screen::marker::kStage,
                     [] { return Soal::createScene(); }))
        return;
    // Soal builds its grid from this value, so it has to be set before the factory given to leave
    // runs. Setting it after leave accepts keeps a refused choice from changing it.
    MyHelper::stage = button->getTag();
    const size_t i = static_cast<size_t>(button->getTag());
    // A negative tag would become a huge size_t and fail the range test. A subject without a voice
    // leaves in silence.
    if (i < subjects_.size() && !subjects_[i].suara.empty())
        Audio::instance().playEffect(subjects_[i].suara);
    if (header_.title) header_.title->runAction(FadeOut::create(0.5f));
    shrinkButtons();
}

void Stage::homeClick() {
    if (!exit_.leave(*this, kHomeExit, screen::marker::kStage,
                     [] { return MainMenu::createScene(); }))
        return;
    if (header_.strip) {
        const Size visible = Director::instance().getVisibleSize();
        // Wait and move take 0.5 seconds together, which fits inside the 0.75 of kHomeExit.
        header_.strip->runAction(
            Sequence::create(DelayTime::create(0.25f),
                             MoveTo::create(0.25f, {0, visible.height + screen::kHeaderHeight})));
    }
    shrinkButtons();
}
