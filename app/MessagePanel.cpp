#include "app/MessagePanel.h"

#include <algorithm>
#include <memory>

#include "app/Screen.h"
#include "engine/input/KeyCode.h"
#include "engine/input/KeyListener.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/MessageBox.h"

using namespace engine;

namespace screen {
namespace {

// The board of the game's dialogs, as tall as its text needs.
constexpr float kPanelWidth = 714, kTextWidth = 640;
constexpr float kTitleTop = 50, kTextTop = 110, kButtonArea = 150, kButtonY = 80;
constexpr float kTitleSize = 48, kTextSize = 36, kButtonTitleSize = 48;
constexpr uint8_t kDim = 125;
const Color4 kButtonOutline{172, 113, 78, 255};

// Overlay layer holding one message: its dim layer, its panel, and the back key that closes it.
class MessageLayer : public ScreenLayer {
public:
    bool build(const std::string& title, const std::string& text) {
        setName("message-panel");
        addModal(modal_, panel(title, text), {.dimOpacity = kDim});
        auto keys = KeyListener::create();
        keys->onKeyReleased = [this](int code) {
            if (code == KeyCode::Back) closeClick();
        };
        addKeyListener(keys);
        return modal_.open();
    }
    void update(float) override {}

    void closeClick() {
        // Once per opening: a second tap, or the back key as well, finds it closing.
        if (!modal_.close([this] { removeFromParent(); })) return;
        playTouchSound();
    }

private:
    std::shared_ptr<Node> panel(const std::string& title, const std::string& text) {
        const Size visible = Director::instance().getVisibleSize();
        auto body = Label::createWithTTF(text, kFont, kTextSize, Size{kTextWidth, 0}, TextHAlignment::Center);
        body->setTextColor(kBlack);
        body->setAnchorPoint({0.5f, 1});
        const float height = body->getContentSize().height + kTextTop + kButtonArea;
        std::shared_ptr<Node> board = Scale9Sprite::create("bermain/panel_hint.png");
        if (!board) {
            // Never lose the message to a missing picture: the words stand on their own.
            board = Node::create();
            board->setAnchorPoint({0.5f, 0.5f});
        }
        board->setContentSize({kPanelWidth, height});
        board->setPosition(visible.width / 2, visible.height / 2);
        auto heading = Label::createWithTTF(title, kFont, kTitleSize);
        heading->setPosition(kPanelWidth / 2, height - kTitleTop);
        board->addChild(heading);
        body->setPosition(kPanelWidth / 2, height - kTextTop);
        board->addChild(body);
        if (auto ok = titledButton("mainmenu/btn.png", "mainmenu/btn2.png", kMessageClose, kButtonTitleSize,
                                   kButtonOutline, 5, [this] { closeClick(); })) {
            ok->setPosition(kPanelWidth / 2, kButtonY);
            board->addChild(ok);
        }
        return board;
    }

    Modal modal_;
};

std::weak_ptr<MessageLayer> showing;

}  // namespace

void showMessage(const std::string& title, const std::string& text) {
    if (auto previous = showing.lock()) previous->removeFromParent();
    auto layer = std::make_shared<MessageLayer>();
    // Added before it grows: its actions need a running parent.
    Director::instance().addOverlay(layer);
    if (!layer->build(title, text)) {
        layer->removeFromParent();
        logWarning("message: \"%s\" could not be shown", title.c_str());
        return;
    }
    showing = layer;
}

bool messageShowing() {
    auto layer = showing.lock();
    return layer && layer->getParent();
}

void useMessagePanel() { MessageBox::setPresenter(showMessage); }

}  // namespace screen
