/*
 * Builds one scene that lays out the widgets by fixed coordinates, from the menu row at the top to
 * the slider and text box near the bottom. Most of the interaction ends in a shared status label:
 * the menu items, the OK button, the scroll view's buttons and the slider all write to it. The
 * page view has a label of its own that shows the current page. The handlers hold raw pointers to
 * these labels, so the scene that owns the labels must stay alive while its widgets can call back.
 */
#include "examples/widgets/WidgetsSample.h"

#include <string>

#include "engine/render/ColorLayer.h"
#include "engine/render/Label.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Menu.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"

namespace examples {
namespace {

constexpr const char* kFont = "font/po.ttf";

engine::LabelPtr caption(const std::string& text, float x, float y) {
    auto label = engine::Label::createWithTTF(text, kFont, 28);
    label->setPosition(x, y);
    label->enableOutline({20, 60, 20, 255}, 2);
    return label;
}

// The title is set at size 60 but shrinks with the button's scale of 0.45, so it shows at about 27
// units. The outline shrinks in the same way.
std::shared_ptr<engine::Button> subjectButton(const std::string& text, float x, float y) {
    auto b = engine::Button::create("stage/b_kelas2.png", "stage/b_kelas2_.png");
    b->setScale(0.45f);
    b->setPosition(x, y);
    b->setTitleText(text);
    b->setTitleFontSize(60);
    b->enableTitleOutline({150, 89, 17, 255}, 4);
    return b;
}

}  // namespace

std::shared_ptr<engine::Scene> makeWidgetsSample() {
    auto scene = engine::Scene::create();
    scene->addChild(engine::ColorLayer::create(engine::Color4(11, 191, 31, 255)));
    auto status = engine::Label::createWithTTF("Ketuk sesuatu", kFont, 32);
    status->setPosition(384, 40);
    // The handlers below capture this pointer by value, so the label has to exist before any of
    // them is made. The scene takes ownership in the next line.
    engine::Label* statusPtr = status.get();
    scene->addChild(status, 5);

    // Menu row at the top.
    auto music = engine::MenuItemImage::create("setting/b_music-on.png", "setting/b_music-on2.png",
                                               [statusPtr](engine::Node*) { statusPtr->setString("Menu: musik"); });
    auto rate = engine::MenuItemImage::create("setting/b_rate.png", "setting/b_rate2.png",
                                              [statusPtr](engine::Node*) { statusPtr->setString("Menu: nilai"); });
    auto mail = engine::MenuItemImage::create("setting/b_mail.png", "setting/b_mail2.png",
                                              [statusPtr](engine::Node*) { statusPtr->setString("Menu: surat"); });
    auto menu = engine::Menu::create({music, rate, mail});
    menu->setPosition(384, 1180);
    menu->alignItemsHorizontallyWithPadding(30);
    scene->addChild(menu);

    // A button with a title, and a disabled one.
    auto ok = engine::Button::create("mainmenu/btn.png", "mainmenu/btn2.png");
    ok->setPosition(200, 1040);
    ok->setTitleText("OK");
    ok->setTitleFontSize(45);
    ok->enableTitleOutline({107, 59, 38, 255}, 6);
    ok->addClickEventListener([statusPtr](engine::Button*) { statusPtr->setString("Tombol OK"); });
    scene->addChild(ok);
    auto off = engine::Button::create("bermain/btn_pilihan_normal.png", "bermain/btn_pilihan_pressed.png",
                                      "bermain/btn_pilihan_disable.png");
    off->setScale9Enabled(true);
    // The nine-slice mode lets the button take this size without stretching its corners.
    off->setContentSize({300, 100});
    off->setPosition(560, 1040);
    off->setTitleText("Mati");
    off->setTitleColor(engine::colors::black);
    off->setEnabled(false);
    scene->addChild(off);

    // Scroll view (left) and list view (right).
    scene->addChild(caption("Scroll view", 192, 960));
    auto scroll = engine::ScrollView::create();
    scroll->setContentSize({360, 380});
    // Anchored at the middle of its top edge, so the view hangs from y = 940 down to 560, just
    // under its caption. The list view uses the same anchor to line up with it.
    scroll->setAnchorPoint({0.5f, 1});
    scroll->setPosition(192, 940);
    scroll->setBounceEnabled(true);
    // Twelve rows of 70 plus 10 make 850 units of content in a view of 380, which leaves 470 to
    // scroll. This must be set before the loop, which reads the height back to place the buttons.
    scroll->setInnerContainerSize({360, 12 * 70.0f + 10});
    scroll->addChild(engine::ColorLayer::create(engine::Color4(255, 255, 255, 60), 360, 12 * 70.0f + 10));
    for (int i = 0; i < 12; ++i) {
        // Counts down from the top of the content: button 0 is at 850 - 40 = 810 and button 11 at
        // 810 - 770 = 40, so both ends have the same margin.
        auto b = subjectButton("Mapel " + std::to_string(i + 1), 180, scroll->getInnerContainerSize().height - 40 - 70.0f * i);
        // The index is captured by value; each button keeps its own number after the loop has
        // ended.
        b->addClickEventListener([statusPtr, i](engine::Button*) { statusPtr->setString("Mapel " + std::to_string(i + 1)); });
        scroll->addChild(b);
    }
    scene->addChild(scroll);

    scene->addChild(caption("List view", 576, 960));
    auto list = engine::ListView::create();
    list->setContentSize({360, 380});
    list->setAnchorPoint({0.5f, 1});
    list->setPosition(576, 940);
    list->setItemsMargin(8);
    list->setBounceEnabled(true);
    list->setScrollBarEnabled(false);
    for (const char* game : {"game/game1.png", "game/game2.png", "game/game3.png", "game/game4.png"}) {
        auto row = engine::Node::create();
        // Four rows of 120 with three margins of 8 come to 504 units, more than the view's 380, so
        // the list has something to scroll.
        row->setContentSize({360, 120});
        auto b = engine::Button::create(game);
        // Scales the button to the height of the row whatever the size of its picture.
        b->setScale(120.0f / b->getContentSize().height);
        b->setPosition(70, 60);
        row->addChild(b);
        // Skips the five characters of "game/", so the row reads "game1.png". A path with another
        // folder name would need a different offset.
        auto name = engine::Label::createWithTTF(game + 5, kFont, 30);
        name->setAnchorPoint({0, 0.5f});
        name->setPosition(150, 60);
        row->addChild(name);
        list->pushBackCustomItem(row);
    }
    scene->addChild(list);

    // Page view with its indicator.
    scene->addChild(caption("Page view", 384, 520));
    auto pages = engine::PageView::create();
    pages->setContentSize({700, 220});
    pages->setPosition(34, 280);
    // The first text is written by hand because the label is otherwise changed only by the page
    // view's events.
    auto indicator = engine::Label::createWithTTF("Halaman 1 dari 3", kFont, 28);
    indicator->setPosition(384, 262);
    engine::Label* indicatorPtr = indicator.get();
    for (int p = 0; p < 3; ++p) {
        // Each page is as large as the view, and its alpha of 40, 80 or 120 makes the pages easy
        // to tell apart while swiping.
        auto page = engine::ColorLayer::create(engine::Color4(255, 255, 255, static_cast<uint8_t>(40 + 40 * p)), 700, 220);
        for (int k = 0; k < 4; ++k) {
            auto level = engine::Button::create("level/b2.png", "level/b2_.png");
            // The buttons stand at 110, 270, 430 and 590, evenly about the page's middle at 350.
            level->setPosition(110 + 160.0f * k, 110);
            // Numbers run on across the pages: page 1, button 2 gives 1 * 4 + 2 + 1 = 7, and the
            // last one is 12.
            level->setTitleText(std::to_string(p * 4 + k + 1));
            level->setTitleFontSize(60);
            level->enableTitleOutline({0, 0, 0, 255}, 6);
            page->addChild(level);
        }
        pages->addPage(page);
    }
    pages->addEventListener([indicatorPtr](engine::PageView* v, engine::PageView::EventType) {
        // The index counts from 0 and the text from 1. The total is part of the text and has to
        // follow the page loop's limit.
        indicatorPtr->setString("Halaman " + std::to_string(v->getCurrentPageIndex() + 1) + " dari 3");
    });
    scene->addChild(pages);
    scene->addChild(indicator);

    // Slider and text input box.
    auto brush = engine::Sprite::create("bermain/brush.png");
    // Has the same position as the slider, which is added later, so the picture serves as its
    // backdrop.
    brush->setPosition(200, 180);
    scene->addChild(brush);
    auto slider = engine::Slider::create();
    slider->loadBarTexture("bermain/brush2.png");
    slider->loadProgressBarTexture("bermain/brush2.png");
    slider->loadSlidBallTextures("bermain/brush_bar.png");
    // Set before the listener is attached, so the starting value doesn't replace the status
    // label's opening text.
    slider->setPercent(50);
    slider->setPosition(200, 180);
    slider->addEventListener([statusPtr](engine::Slider* s, engine::Slider::EventType e) {
        if (e == engine::Slider::EventType::PercentChanged) statusPtr->setString("Ukuran " + std::to_string(s->getPercent()) + "%");
    });
    scene->addChild(slider);

    // No listener is attached to the box, so what is typed stays in it and doesn't reach the
    // status label.
    auto box = engine::EditBox::create({360, 70}, "bermain/bx.png");
    box->setPosition(560, 180);
    box->setFontSize(32);
    box->setFontColor(engine::colors::black);
    box->setPlaceHolder("Nama Pengguna");
    box->setReturnType(engine::EditBox::KeyboardReturnType::Done);
    box->setInputFlag(engine::EditBox::InputFlag::Sensitive);
    scene->addChild(box);
    return scene;
}

}  // namespace examples
