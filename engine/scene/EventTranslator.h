#pragma once
// Turns platform events into the engine's: mouse and fingers into touches in design units,
// the mouse wheel (and a touchpad's two-finger scroll) into wheel steps at the pointer,
// keys into the game's key codes (F11 and Alt+Enter toggle fullscreen instead), text into the focused text field, and the app's and the
// window's changes into the hooks the frame loop gives.
#include <functional>
#include <string>

union SDL_Event;

namespace engine {

class Display;
class InputDispatcher;

class EventTranslator {
public:
    struct Hooks {
        std::function<void()> quit;
        std::function<void()> background;
        std::function<void()> foreground;
        std::function<void()> resized;
        std::function<void()> toggleFullscreen;  // F11 or Alt+Enter
        // Any change of the window (uncovered, shown, resized): what it showed may be lost.
        std::function<void()> windowChanged;
    };

    EventTranslator(InputDispatcher& input, const Display& display, Hooks hooks)
        : input_(input), display_(display), hooks_(std::move(hooks)) {}

    void handle(const SDL_Event& event);
    // Handles every event waiting now (nothing while the display is closed).
    void poll();
    // Waits up to `milliseconds` for one event and handles it.
    void waitFor(int milliseconds);

    // --- text input ---
    // Where text goes while text input is on; `onKey` hears the editing keys (backspace,
    // enter) instead of the key listeners.
    void setSink(std::function<void(const std::string& utf8)> onText, std::function<void(int key)> onKey);
    void clearSink();
    void startTextInput();
    void stopTextInput();
    bool isTextInputActive() const { return textInput_; }

private:
    void handleWindowEvent(const SDL_Event& event);
    void handleKey(const SDL_Event& event);
    void handleWheel(const SDL_Event& event);

    InputDispatcher& input_;
    const Display& display_;
    Hooks hooks_;
    std::function<void(const std::string&)> textSink_;
    std::function<void(int)> textKeySink_;
    bool textInput_ = false;
};

}  // namespace engine
