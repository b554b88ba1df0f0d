#pragma once
// A node's interest in keys. Every enabled key listener of a running node hears each key,
// front to back in drawing order. Codes are the game's (see KeyCode.h).
#include <functional>
#include <memory>

namespace engine {

class Node;

class KeyListener {
public:
    static std::shared_ptr<KeyListener> create() { return std::make_shared<KeyListener>(); }

    std::function<void(int code)> onKeyPressed;
    std::function<void(int code)> onKeyReleased;

    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    Node* owner() const { return owner_; }

private:
    friend class Node;
    bool enabled_ = true;
    Node* owner_ = nullptr;
};

using KeyListenerPtr = std::shared_ptr<KeyListener>;

}  // namespace engine
