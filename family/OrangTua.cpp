/*
 * Shows parents a scrolling list with one box per child and exports the figures behind it. init
 * loads every child's figures once into children_, and the boxes and exports both draw on that
 * copy, so a report matches what the screen shows. Each box's button passes the child's index to
 * eksporClick, while the button under the list passes -1 for all. boxHeight works out a box's size
 * before childBox fills it, so the two have to change together.
 */
#include "family/OrangTua.h"

#include <algorithm>
#include <ctime>

#include "app/AdmobHelper.h"
#include "app/MyHelper.h"
#include "app/ScreenRegistry.h"
#include "content/Profiles.h"
#include "engine/actions/IntervalActions.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toast.h"

using namespace engine;

namespace {

// The list of children fills the screen between the header and the export button.
constexpr float kBottomArea = 130;
constexpr float kBoxWidth = 720, kBoxGap = 20;
// Inside a child's box, in its top-left coordinates.
constexpr float kPad = 24;
// kAvatarX is the centre of the picture, while kNameX is the left edge of the name.
constexpr float kHeadHeight = 110, kAvatarX = 70, kNameX = 140;
constexpr float kLine = 36, kSmallLine = 30;
constexpr float kSectionGap = 56;
constexpr float kSolvedX = 290, kLastX = 380;
// A child's name, a subject and a last day shrink to fit their place, but never so far that a
// parent cannot read them: past that they end in "…".
constexpr float kSmallestText = 0.7f;
// A try-out's scores, a few subjects a line, so each stays in readable letters.
constexpr size_t kScoresPerLine = 4;
constexpr float kChartHeight = 140, kChartLabels = 36;
constexpr Size kExportOne{170, 72};
constexpr Size kExportAll{340, 90};
const Color4 kGreen{11, 150, 31, 255};
const Color4 kGrey{110, 110, 110, 255};
const Color4 kOutline{172, 113, 78, 255};

// Rounds up: 4 scores take one line and 5 take two. A try-out without scores still gets one line,
// and childBox moves down by the same count.
size_t scoreLines(const family::TryoutFigures& tryout) {
    return std::max<size_t>(1, (tryout.scores.size() + kScoresPerLine - 1) / kScoresPerLine);
}

// Adds up the same steps by which childBox moves its y; a row added there without being counted
// here would run out of the box. Five subjects and no try-outs give 110 + 180 + 56 + 36 + 56 + 140
// + 36 + 24 = 638.
float boxHeight(const family::ChildFigures& child) {
    const float subjects = static_cast<float>(child.subjects.size()) * kLine;
    float tryouts = child.tryouts.empty() ? kLine : 0;
    for (const auto& t : child.tryouts) tryouts += kLine + static_cast<float>(scoreLines(t)) * kSmallLine;
    return kHeadHeight + subjects + kSectionGap + tryouts + kSectionGap + kChartHeight + kChartLabels + kPad;
}

// The anchor is the middle of the left edge, so x is where the text starts and y is the centre of
// its row.
std::shared_ptr<Label> text(const std::string& s, float size, Color4 color = screen::kBlack) {
    return screen::label(s, size, color, {0, 0.5f});
}

}  // namespace

std::shared_ptr<Scene> OrangTua::createScene() { return screen::createScene<OrangTua>(); }

namespace {
const screen::Registration kScreen{"OrangTua", OrangTua::createScene};
}

// children_ has to be filled before the list is laid out, because the scroll height, the boxes and
// the export button's title all depend on it.
bool OrangTua::init() {
    start("OrangTua", "Orang Tua", [this] { homeClick(); });
    header_ = screen::addHeader(*this, kTitle, [this] { homeClick(); });
    screen::enterHeader(header_, false);

    children_ = family::everyChild(std::time(nullptr));
    const Size visible = Director::instance().getVisibleSize();
    // The list ends above the export button.
    auto scroll = screen::listUnderHeader("orang-tua-scroll");
    scroll->setContentSize({visible.width, screen::listHeight() - kBottomArea});
    // One gap above the first box and one after each: two boxes of 638 need 20 + 2 * 658 = 1336.
    float total = kBoxGap;
    for (const auto& child : children_) total += boxHeight(child) + kBoxGap;
    // Never less than the visible part, so that a short list hangs from the top. Positions in the
    // container count from its bottom, which is why top starts at inner and goes down.
    const float inner = std::max(visible.height - screen::kHeaderHeight - kBottomArea, total);
    scroll->setInnerContainerSize({visible.width, inner});
    float top = inner - kBoxGap;
    for (size_t i = 0; i < children_.size(); ++i) {
        auto box = childBox(children_[i], static_cast<int>(i));
        // Without its picture a box is left out and top stays put, so the next box takes its
        // place.
        if (!box) continue;
        box->setAnchorPoint({0.5f, 1});
        box->setPosition(visible.width / 2, top);
        top -= box->getContentSize().height + kBoxGap;
        // Plain pointers, kept for the fade in homeClick. The scroll container keeps the boxes
        // alive, so a box removed there would have to leave this list too.
        boxes_.push_back(box.get());
        scroll->getInnerContainer()->addChild(box);
    }
    addChild(scroll, screen::layer::kContent);
    screen::addMoreBelow(*this, *scroll);

    if (auto all = screen::titledButton("mainmenu/button.png", "mainmenu/button2.png",
                                        children_.size() > 1 ? "Ekspor Semua" : "Ekspor", 38, kOutline, 5,
                                        [this] { eksporClick(-1); })) {
        all->setScale9Enabled(true);
        all->setContentSize(kExportAll);
        all->setPosition(visible.width / 2, kBottomArea / 2);
        all->setName("ekspor-semua");
        addChild(all, screen::layer::kContent);
    }
    screen::playBackgroundMusic();
    return true;
}

// Returns null when the background picture cannot be loaded. Everything inside is placed with y
// counted down from the box's top edge.
std::shared_ptr<Node> OrangTua::childBox(const family::ChildFigures& child, int index) {
    auto box = Scale9Sprite::create("laporan/box.png");
    if (!box) return nullptr;
    const Size size{kBoxWidth, boxHeight(child)};
    box->setContentSize(size);
    // Makes the contents follow the box's opacity, so the one FadeIn here and the one FadeOut in
    // homeClick cover the whole box.
    box->setCascadeOpacityEnabled(true);
    box->setOpacity(0);
    box->runAction(FadeIn::create(0.5f));
    // Holds size by reference, so it may be used only inside this method and not in a callback
    // that outlives it.
    auto at = [&size](float x, float y) { return MyHelper::ToNormal(x, y, size); };

    if (auto avatar = Sprite::create(Profiles::avatarPicture(child.profile.avatar))) {
        avatar->setScale(0.75f);
        avatar->setPosition(at(kAvatarX, kHeadHeight / 2));
        box->addChild(avatar);
    }
    auto name = text(child.profile.name, 44, Color4(screen::kBackdropGreen));
    // Leaves the name 720 - 140 - 170 - 48 = 362, so it ends at 502, clear of the button that
    // starts at 526.
    name->setFitWidth(size.width - kNameX - kExportOne.width - 2 * kPad, kSmallestText);
    name->setPosition(at(kNameX, kHeadHeight / 2));
    box->addChild(name);
    if (auto one = screen::titledButton("mainmenu/btn.png", "mainmenu/btn2.png", "Ekspor", 30, kOutline, 4,
                                        [this, index] { eksporClick(index); })) {
        one->setScale9Enabled(true);
        one->setContentSize(kExportOne);
        one->setPosition(at(size.width - kPad - kExportOne.width / 2, kHeadHeight / 2));
        one->setName("ekspor-" + std::to_string(index));
        box->addChild(one);
    }

    float y = kHeadHeight;
    for (const auto& s : child.subjects) {
        auto subject = text(s.name, 28);
        subject->setFitWidth(kSolvedX - kPad - 10, kSmallestText);
        subject->setPosition(at(kPad, y));
        box->addChild(subject);
        auto solved = text(std::to_string(s.solved) + "/" + std::to_string(s.total), 28, kGreen);
        solved->setPosition(at(kSolvedX, y));
        box->addChild(solved);
        auto last = text("Terakhir: " + (s.lastPlayed.empty() ? std::string("-") : MyHelper::ToTanggal(s.lastPlayed)),
                         24, kGrey);
        last->setFitWidth(size.width - kLastX - kPad, kSmallestText);
        last->setPosition(at(kLastX, y));
        box->addChild(last);
        y += kLine;
    }

    y += kSectionGap / 2;
    auto tryouts = text("Riwayat TryOut", 32, Color4(screen::kBackdropGreen));
    tryouts->setPosition(at(kPad, y));
    box->addChild(tryouts);
    // The extra half line is taken off again before the chart's title, so the sum still agrees
    // with boxHeight.
    y += kSectionGap / 2 + kLine / 2;
    if (child.tryouts.empty()) {
        auto none = text("Belum ada TryOut yang selesai.", 26, kGrey);
        none->setPosition(at(kPad, y));
        box->addChild(none);
        y += kLine;
    }
    for (const auto& t : child.tryouts) {
        auto head = text(MyHelper::ToTanggal(t.date) + "  -  Sertifikat: rata-rata " + std::to_string(t.average), 26);
        head->setFitWidth(size.width - 2 * kPad);
        head->setPosition(at(kPad, y));
        box->addChild(head);
        std::string scores;
        for (size_t i = 0; i < t.scores.size(); ++i) {
            // Breaks before the fifth score, the ninth and so on, which gives the number of lines
            // that scoreLines counts.
            if (i > 0) scores += i % kScoresPerLine == 0 ? ",\n" : ", ";
            scores += t.scores[i].first + " " + std::to_string(t.scores[i].second);
        }
        const float lines = static_cast<float>(scoreLines(t));
        // Anchored at its top left, so further lines grow downwards from the bottom edge of the
        // heading's row.
        auto line = screen::label(scores, 22, kGrey, {0, 1});
        // Ties the line spacing to the height reserved for it: a try-out with 5 scores takes 36 +
        // 2 * 30 = 96.
        line->setLineHeight(kSmallLine);
        line->setFitWidth(size.width - 2 * kPad - 20, kSmallestText);
        line->setPosition(at(kPad + 20, y + kLine / 2));
        box->addChild(line);
        y += kLine + lines * kSmallLine;
    }

    y += kSectionGap / 2 - kLine / 2;
    auto chartTitle = text("Waktu bermain 14 hari terakhir (menit)", 28, Color4(screen::kBackdropGreen));
    chartTitle->setPosition(at(kPad, y));
    box->addChild(chartTitle);
    y += kSectionGap / 2;
    // At least 1, so a fortnight without play does not divide by zero.
    int most = 1;
    for (const auto& d : child.days) most = std::max(most, d.minutes);
    // 672 / 14 gives each day 48, of which the bar fills 38.
    const float pitch = (size.width - 2 * kPad) / static_cast<float>(family::kDaysShown);
    auto bars = DrawNode::create();
    bars->setName("grafik-" + std::to_string(index));
    for (size_t i = 0; i < child.days.size(); ++i) {
        const float x = kPad + static_cast<float>(i) * pitch;
        // The busiest day reaches 140; with a most of 90, a day of 45 minutes reaches 70.
        const float h = kChartHeight * static_cast<float>(child.days[i].minutes) / static_cast<float>(most);
        const float base = y + kChartHeight;
        // A day without play still gets a bar 2 high, so its place in the row can be seen; its
        // number is left out below.
        bars->drawSolidRect(at(x + 5, base), at(x + pitch - 5, base - std::max(h, 2.0f)),
                            Color4F(screen::kBackdropGreen));
        if (child.days[i].minutes > 0) {
            auto minutes = screen::label(std::to_string(child.days[i].minutes), 18);
            minutes->setPosition(at(x + pitch / 2, base - h - 12));
            // Order 1 puts the number above the bars, which join the box later at the default
            // order.
            box->addChild(minutes, 1);
        }
        // Every other day is named, so the labels stay readable.
        if ((child.days.size() - 1 - i) % 2 == 0) {
            // The count runs back from the newest day, so today is named: with 14 days the labels
            // fall on indexes 13, 11 and so on down to 1.
            auto day = screen::label(child.days[i].day, 18, kGrey);
            day->setPosition(at(x + pitch / 2, base + kChartLabels / 2));
            box->addChild(day);
        }
    }
    box->addChild(bars);
    return box;
}

// A negative index means every child. Clicks are ignored once the screen has begun to leave or
// while an export is still running.
void OrangTua::eksporClick(int child) {
    if (exporting_ || exit_.hasBegun()) return;
    screen::playTouchSound();
    exporting_ = true;
    std::vector<family::ChildFigures> chosen;
    if (child < 0) chosen = children_;
    else if (static_cast<size_t>(child) < children_.size()) chosen.push_back(children_[static_cast<size_t>(child)]);
    std::string folder = AdmobHelper::getDocumentsFolder();
    // With no documents folder to be had, the report goes to a "laporan" folder in the app's own
    // writable path.
    if (folder.empty()) folder = FileUtils::instance().getWritablePath() + "laporan/";
    const auto files = family::exportReport(folder, chosen, std::time(nullptr));
    // Cleared before the result is looked at, so the buttons work again after a failed export as
    // well.
    exporting_ = false;
    if (!files) {
        Toast::show("Laporan tidak dapat disimpan.", 4.0f);
        return;
    }
    log("family: the report went to %s and %s", files->pdf.c_str(), files->csv.c_str());
    Toast::show("Laporan disimpan di folder " + AdmobHelper::folderForPeople(folder), 4.0f);
}

void OrangTua::homeClick() {
    // When leave refuses, nothing may fade, or the screen would stay open with its boxes gone.
    if (!exit_.leave(*this, 0.75f, screen::marker::kLaporan, screen::named("Setting"))) return;
    if (header_.title) header_.title->runAction(FadeOut::create(0.5f));
    for (Node* box : boxes_) box->runAction(FadeOut::create(0.5f));
}
