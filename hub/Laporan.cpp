#include "hub/Laporan.h"

#include <algorithm>
#include <numeric>

#include "app/AdmobHelper.h"
#include "app/MyHelper.h"
#include "app/ScreenRegistry.h"
#include "content/QuestionBank.h"
#include "content/StoredKeys.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/ScrollView.h"
#include "hub/Setting.h"

using namespace engine;

namespace {

constexpr float kBoxWidth = 680, kBoxHeight = 247, kBoxPitch = 263;
constexpr float kBarWidth = 550, kBarHeight = 40;
const char* const kFont = "font/po.ttf";

LabelPtr text(const std::string& s, float size, Color4 color, Vec2 anchor) {
    auto label = Label::createWithTTF(s, kFont, size);
    label->setTextColor(color);
    label->setAnchorPoint(anchor);
    return label;
}

}  // namespace

std::shared_ptr<Scene> Laporan::createScene() { return screen::createScene<Laporan>(); }

namespace {
const screen::Registration kScreen{"Laporan", Laporan::createScene};
}

bool Laporan::init() {
    setName("Laporan");
    AdmobHelper::setScreenName("[SCENE] Laporan");
    screen::onBackKey(*this, [this] { homeClick(); });
    scheduleUpdate();

    const Size visible = Director::instance().getVisibleSize();
    background_.add(*this, Color3{11, 191, 31});
    header_ = screen::addHeader(*this, "Laporan Penggunaan", [this] { homeClick(); });
    screen::enterHeader(header_, false);

    auto scroll = ScrollView::create();
    scroll->setDirection(ScrollView::Direction::Vertical);
    scroll->setContentSize({visible.width, visible.height - 238});
    scroll->setAnchorPoint({0.5f, 1});
    scroll->setPosition(visible.width / 2, visible.height - 128);
    scroll->setScrollBarEnabled(false);
    scroll->setBounceEnabled(true);
    scroll->setName("laporan-scroll");

    const std::vector<Subject> subjects = QuestionBank::subjects();
    const float n = static_cast<float>(subjects.size());
    const float innerHeight = std::max(visible.height - 238, n * kBoxPitch - 9);
    scroll->setInnerContainerSize({visible.width, innerHeight});
    for (size_t i = 0; i < subjects.size(); ++i) {
        addSubjectBox(*scroll->getInnerContainer(), subjects[i], static_cast<int>(i), innerHeight);
    }
    addChild(scroll);

    screen::playBackgroundMusic();
    return true;
}

void Laporan::addSubjectBox(Node& container, const Subject& subject, int i, float innerHeight) {
    const Size visible = Director::instance().getVisibleSize();
    auto box = Scale9Sprite::create("laporan/box.png");
    if (!box) return;
    const Size size{kBoxWidth, kBoxHeight};
    box->setContentSize(size);
    box->setPosition(visible.width / 2, innerHeight - 127 - static_cast<float>(i) * kBoxPitch);
    box->setCascadeOpacityEnabled(true);
    box->setOpacity(0);
    box->runAction(FadeIn::create(0.5f));

    auto name = text(subject.nama_mapel, 48, Color4(11, 191, 31, 255), {0, 0.5f});
    name->setPosition(MyHelper::ToNormal(190, 38, size));
    box->addChild(name);

    if (auto icon = Sprite::create(subject.icon)) {
        icon->setPosition(icon->getContentSize().width / 2 + 25, 150);
        box->addChild(icon);
    }

    const auto row = static_cast<size_t>(i) < MyHelper::data_score.size() ? MyHelper::data_score[static_cast<size_t>(i)]
                                                                          : std::vector<int>{};
    const int solved = std::accumulate(row.begin(), row.end(), 0);
    const int total = static_cast<int>(row.size());
    const std::string last = StoredKeys::latestPlay(i);
    auto figures = text("Total Main: " + MyHelper::ToString(StoredKeys::totalMain(i)) + "\nTerakhir Main: " +
                            (last.empty() ? "-" : last) + "\nSoal Dikerjakan: " + MyHelper::ToString(solved) + "/" +
                            MyHelper::ToString(total),
                        30, Color4(0, 0, 0, 255), {0, 0.5f});
    figures->setPosition(MyHelper::ToNormal(190, 124, size));
    box->addChild(figures);

    auto percent = text(MyHelper::ToString(total == 0 ? 0 : solved * 100 / total) + "%", 36, Color4(0, 0, 0, 255),
                        {0.5f, 0.5f});
    percent->setPosition(MyHelper::ToNormal(620, 208, size));
    box->addChild(percent);

    if (auto track = Scale9Sprite::create("dot.png")) {
        track->setContentSize({kBarWidth, kBarHeight});
        track->setColor(Color3{218, 223, 251});
        track->setAnchorPoint({0, 0.5f});
        track->setPosition(MyHelper::ToNormal(18, 207, size));
        track->setName("laporan-track");
        box->addChild(track);
    }
    const float share = total == 0 ? 0.0f : static_cast<float>(solved) / static_cast<float>(total);
    if (share > 0) {
        if (auto fill = Scale9Sprite::create("dot.png")) {
            fill->setContentSize({share * kBarWidth, kBarHeight});
            fill->setColor(Color3{11, 191, 31});
            fill->setAnchorPoint({0, 0.5f});
            fill->setPosition(MyHelper::ToNormal(18, 207, size));
            fill->setName("laporan-fill");
            box->addChild(fill, 1);
        }
    }
    boxes_.push_back(box);
    container.addChild(box);
}

void Laporan::update(float dt) { background_.step(dt); }

void Laporan::homeClick() {
    screen::beginLeaving(*this);
    if (header_.title) {
        header_.title->runAction(Sequence::create(FadeOut::create(0.5f), DelayTime::create(0.25f), CallFunc::create([this] {
                                                      screen::switchTo(*this, 2, [] { return Setting::createScene(); });
                                                  })));
    }
    for (const auto& box : boxes_) box->runAction(FadeOut::create(0.5f));
}
