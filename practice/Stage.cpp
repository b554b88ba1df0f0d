/*
 * Lists the subjects and passes the chosen one to the level grid through MyHelper::stage. init()
 * plays the spoken prompt, sets up the header and builds one row per subject, each with a count
 * taken from MyHelper::data_score. Both exits go through exit_.leave(), and their farewell
 * animations start only when it accepts. The position of a subject in the question bank ties the
 * rows, the scores and the button tags together.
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
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "practice/Soal.h"
#include "quiz/SubjectRow.h"

using namespace engine;

namespace {

// Leaving: home lifts the header away; a chosen subject fades the title and waits.
constexpr float kHomeExit = 0.75f, kChooseExit = 1.0f;

// Adds up the row, which equals the number solved as long as entries are 1 for solved and 0
// otherwise: {1, 0, 1} gives 2. A subject without a score row counts as 0.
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
    Audio::instance().stopAllEffects();
    Audio::instance().playEffect("sound/pilih_mata_pelajaran.mp3");
    start("Stage", "Stage", [this] { homeClick(); });
    header_ = screen::addHeader(*this, "Mata Pelajaran", [this] { homeClick(); });
    screen::enterHeader(header_, MyHelper::prevScene == screen::marker::kMainMenu);
    buildList();
    screen::playBackgroundMusic();
    return true;
}

// This screen's pattern wraps sooner than the others'.
void Stage::update(float dt) {
    // Steps the background itself instead of calling ScreenLayer::update(), so work added to the
    // base update does not reach this screen.
    background_.step(dt, true);
}

void Stage::buildList() {
    const Size visible = Director::instance().getVisibleSize();
    auto scroll = screen::listUnderHeader("stage-scroll");
    scroll->setTouchEnabled(true);
    scroll->setSwallowTouches(true);

    subjects_ = QuestionBank::subjects();
    // Needed before the loop, because each row is given the full inner height when it is made.
    const float innerHeight = quiz::subjectListHeight(subjects_.size(), screen::listHeight());
    scroll->setInnerContainerSize({visible.width, innerHeight});
    // Each row counts the subject's solved questions.
    for (size_t i = 0; i < subjects_.size(); ++i) {
        const int index = static_cast<int>(i);
        auto button = quiz::subjectRow(subjects_[i], index, innerHeight,
                                       MyHelper::ToString(solvedIn(index)),
                                       "stage-solved-" + MyHelper::ToString(index), false);
        // A skipped row does not shift the others: index follows the question bank, not buttons_.
        if (!button) continue;
        button->addClickEventListener([this](Button* b) { buttonClick(b); });
        buttons_.push_back(button.get());
        scroll->getInnerContainer()->addChild(button);
    }
    ScrollView& view = *scroll;
    addChild(scroll, screen::layer::kContent);
    screen::addMoreBelow(*this, view);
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
    MyHelper::stage = button->getTag();
    // A negative tag turns into a huge size_t and fails the bound check, so no voice is looked up
    // for it.
    const size_t i = static_cast<size_t>(button->getTag());
    if (i < subjects_.size() && !subjects_[i].suara.empty())
        Audio::instance().playEffect(subjects_[i].suara);
    if (header_.title) header_.title->runAction(FadeOut::create(0.5f));
    shrinkButtons();
}

void Stage::homeClick() {
    if (!exit_.leave(*this, kHomeExit, screen::marker::kStage,
                     screen::named("MainMenu")))
        return;
    if (header_.strip) {
        const Size visible = Director::instance().getVisibleSize();
        // The lift ends after 0.25 + 0.25 = 0.5 seconds, inside the 0.75 given to leave().
        header_.strip->runAction(
            Sequence::create(DelayTime::create(0.25f),
                             MoveTo::create(0.25f, {0, visible.height + screen::kHeaderHeight})));
    }
    shrinkButtons();
}
