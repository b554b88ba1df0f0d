/*
 * Builds the usage report as a scrolling column of boxes, one for each subject in the question
 * bank. `init` sizes the list from the number of subjects, then `addSubjectBox` fills each box
 * from the stored play records and the score table. A subject's position in the bank is also its
 * index into both, so the orders must match. The boxes are kept in a member so that `homeClick`
 * can fade them out on the way back to the settings screen.
 */
#include "hub/Laporan.h"

#include <algorithm>
#include <numeric>

#include "app/MyHelper.h"
#include "app/ScreenRegistry.h"
#include "content/QuestionBank.h"
#include "content/StoredKeys.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/ScrollView.h"
#include "hub/Setting.h"

using namespace engine;

namespace {

// Boxes, one under the other; the first one's centre lies kFirstBoxCentre below the top.
constexpr float kBoxWidth = 680, kBoxHeight = 247, kBoxPitch = 263;
constexpr float kFirstBoxCentre = 127;
// With 3 subjects the boxes take 3 * 263 - 9 = 780. The first starts 127 - 123.5 = 3.5 below the
// top, and the last ends at 653 + 123.5 = 776.5, leaving the same 3.5 at the bottom.
constexpr float kListTrim = 9;  // the list ends that much short of a whole last pitch
// Inside a box, in its top-left coordinates.
constexpr float kTextX = 190, kNameY = 38, kFiguresY = 124;
constexpr float kTextRightMargin = 20;  // a long line (a date with its month's name) shrinks short of the edge
constexpr float kIconLeft = 25, kIconY = 150;
constexpr float kPercentX = 620, kPercentY = 208;
constexpr float kBarX = 18, kBarY = 207, kBarWidth = 550, kBarHeight = 40;
const Color3 kTrackColor{218, 223, 251};

// A bar `share` of the full width, or nothing for an empty share.
void addBar(Node& box, float share, Color3 color, const char* name, int z) {
    if (share <= 0) return;
    auto bar = Scale9Sprite::create("dot.png");
    if (!bar) return;
    bar->setContentSize({share * kBarWidth, kBarHeight});
    bar->setColor(color);
    // Anchored at its left end, so track and fill start at the same x and a smaller share only
    // shortens the right side. Half a share is 275 wide.
    bar->setAnchorPoint({0, 0.5f});
    bar->setPosition(MyHelper::ToNormal(kBarX, kBarY, box.getContentSize()));
    bar->setName(name);
    box.addChild(bar, z);
}

}  // namespace

std::shared_ptr<Scene> Laporan::createScene() { return screen::createScene<Laporan>(); }

namespace {
// Nothing here reads this object; constructing it is what hands over the screen's name and
// factory.
const screen::Registration kScreen{"Laporan", Laporan::createScene};
}

bool Laporan::init() {
    start("Laporan", "Laporan", [this] { homeClick(); });
    header_ = screen::addHeader(*this, "Laporan Penggunaan", [this] { homeClick(); });
    screen::enterHeader(header_, false);

    const Size visible = Director::instance().getVisibleSize();
    auto scroll = screen::listUnderHeader("laporan-scroll");

    const std::vector<Subject> subjects = QuestionBank::subjects();
    const float n = static_cast<float>(subjects.size());
    const float innerHeight = screen::listInnerHeight(n * kBoxPitch - kListTrim);
    scroll->setInnerContainerSize({visible.width, innerHeight});
    for (size_t i = 0; i < subjects.size(); ++i) {
        addSubjectBox(*scroll->getInnerContainer(), subjects[i], static_cast<int>(i), innerHeight);
    }
    ScrollView& view = *scroll;
    addChild(scroll, screen::layer::kContent);
    screen::addMoreBelow(*this, view);

    screen::playBackgroundMusic();
    return true;
}

void Laporan::addSubjectBox(Node& container, const Subject& subject, int i, float innerHeight) {
    const Size visible = Director::instance().getVisibleSize();
    auto box = Scale9Sprite::create("laporan/box.png");
    // Without its picture a box is skipped, but its place in the list stays empty, since positions
    // depend on the index alone.
    if (!box) return;
    const Size size{kBoxWidth, kBoxHeight};
    box->setContentSize(size);
    // Positions count upwards from the bottom, so the top-based offsets are subtracted: the first
    // box sits at innerHeight - 127, the second at innerHeight - 390.
    box->setPosition(visible.width / 2, innerHeight - kFirstBoxCentre - static_cast<float>(i) * kBoxPitch);
    // Lets the texts, icon and bars follow the box's opacity; without it they would show at full
    // strength while the box fades.
    box->setCascadeOpacityEnabled(true);
    box->setOpacity(0);
    box->runAction(FadeIn::create(0.5f));

    auto name = screen::label(subject.nama_mapel, 48, Color4(screen::kBackdropGreen), {0, 0.5f});
    name->setPosition(MyHelper::ToNormal(kTextX, kNameY, size));
    box->addChild(name);

    if (auto icon = Sprite::create(subject.icon)) {
        // Half the width is added to the left margin, so an icon 100 wide is placed at x = 75.
        // `kIconY` is used as it stands, while the texts and bars go through ToNormal.
        icon->setPosition(icon->getContentSize().width / 2 + kIconLeft, kIconY);
        box->addChild(icon);
    }

    // A subject with no row in the score table gets an empty one and shows 0/0, 0% and no fill.
    const auto row = static_cast<size_t>(i) < MyHelper::data_score.size() ? MyHelper::data_score[static_cast<size_t>(i)]
                                                                          : std::vector<int>{};
    // The row is summed, which counts solved questions as long as each entry is 0 or 1.
    const int solved = std::accumulate(row.begin(), row.end(), 0);
    const int total = static_cast<int>(row.size());
    const std::string last = StoredKeys::latestPlay(i);
    auto figures = screen::label("Total Main: " + MyHelper::ToString(StoredKeys::totalMain(i)) + "\nTerakhir Main: " +
                                     (last.empty() ? "-" : MyHelper::ToTanggal(last)) + "\nSoal Dikerjakan: " + MyHelper::ToString(solved) +
                                     "/" + MyHelper::ToString(total),
                                 30, screen::kBlack, {0, 0.5f});
    figures->setPosition(MyHelper::ToNormal(kTextX, kFiguresY, size));
    // Leaves 680 - 190 - 20 = 470 for the longest line.
    figures->setFitWidth(kBoxWidth - kTextX - kTextRightMargin);
    box->addChild(figures);

    // Integer division rounds down, so 2 of 3 shows 66% and 199 of 200 shows 99%. The bar uses the
    // exact fraction instead. Both guard against a total of 0.
    auto percent = screen::label(MyHelper::ToString(total == 0 ? 0 : solved * 100 / total) + "%", 36);
    percent->setPosition(MyHelper::ToNormal(kPercentX, kPercentY, size));
    box->addChild(percent);

    const float share = total == 0 ? 0.0f : static_cast<float>(solved) / static_cast<float>(total);
    // The full-width track lies at z 0 and the fill at z 1, so the fill covers it from the left.
    addBar(*box, 1, kTrackColor, "laporan-track", 0);
    addBar(*box, share, screen::kBackdropGreen, "laporan-fill", 1);
    boxes_.push_back(box);
    container.addChild(box);
}

void Laporan::homeClick() {
    // When `leave` refuses, nothing fades and the report stays as it is.
    if (!exit_.leave(*this, 0.75f, screen::marker::kLaporan, [] { return Setting::createScene(); })) return;
    if (header_.title) header_.title->runAction(FadeOut::create(0.5f));
    for (const auto& box : boxes_) box->runAction(FadeOut::create(0.5f));
}
