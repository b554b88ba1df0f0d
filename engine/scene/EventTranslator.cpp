/*
 * Takes events from SDL and routes each by kind. Mouse and finger events become touches in design
 * units on the input dispatcher, text goes to the sink, app and window changes call the hooks, and
 * keys and the wheel have handlers of their own. Both poll and waitFor end in handle, which can
 * also be called directly. The textInput_ flag decides whether a key is kept from the key
 * listeners, and touch id 0 belongs to the mouse.
 */
#include "engine/scene/EventTranslator.h"

#include <SDL.h>

#include "engine/input/InputDispatcher.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Display.h"

namespace engine {

void EventTranslator::poll() {
    if (!display_.isOpen()) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
}

void EventTranslator::waitFor(int milliseconds) {
    // Takes at most one event; others that arrived with it stay queued for the next poll.
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, milliseconds)) handle(e);
}

void EventTranslator::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: hooks_.quit(); break;
        // The will and the did event call the same hook, so one switch to the background can call
        // it twice.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: hooks_.background(); break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND: hooks_.foreground(); break;
        case SDL_WINDOWEVENT: handleWindowEvent(e); break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL can make mouse events out of finger touches and marks them with
            // SDL_TOUCH_MOUSEID. The finger cases below deliver those touches, so passing the
            // copies on would report each one twice.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                input_.touchBegan(0, display_.windowToDesign({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
            break;
        case SDL_MOUSEMOTION:
            // Motion without the left button is hovering, which has no touch counterpart. The
            // isTouchDown test drops a drag whose press the dispatcher does not hold, for instance
            // after its touches were cancelled.
            if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK) && input_.isTouchDown(0))
                input_.touchMoved(0, display_.windowToDesign({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                input_.touchEnded(0, display_.windowToDesign({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The window size is empty while closed, which would collapse every finger position to
            // the window's origin.
            if (!display_.isOpen()) break;
            // Fingers come as fractions of the window; ids are kept small and clear of the mouse.
            const int id = 1 + static_cast<int>(static_cast<unsigned long long>(e.tfinger.fingerId) % 1000000ULL);
            // Scaling by the window size gives the same coordinates the mouse cases use: x = 0.25
            // in a window 800 wide is 200.
            const Size window = display_.windowSize();
            const Vec2 at = display_.windowToDesign({e.tfinger.x * window.width, e.tfinger.y * window.height});
            if (e.type == SDL_FINGERDOWN) input_.touchBegan(id, at);
            else if (e.type == SDL_FINGERMOTION) input_.touchMoved(id, at);
            else input_.touchEnded(id, at);
            break;
        }
        case SDL_TEXTINPUT:
            // The sink gets a std::string built for this call, so it must copy any text it keeps.
            if (textInput_ && textSink_) textSink_(e.text.text);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: handleKey(e); break;
        case SDL_MOUSEWHEEL: handleWheel(e); break;
        default: break;
    }
}

void EventTranslator::handleWindowEvent(const SDL_Event& e) {
    if (hooks_.windowChanged) hooks_.windowChanged();
    switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED: hooks_.background(); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: hooks_.foreground(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: hooks_.resized(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            input_.cancelAllTouches();
            input_.releaseAllKeys();  // their key-up goes to another window
            break;
        default: break;
    }
}

void EventTranslator::handleKey(const SDL_Event& e) {
    const SDL_Keycode sym = e.key.keysym.sym;
    const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
    // Alt is read from this event's own modifiers, so a plain Enter goes on to the text field or
    // the listeners.
    if (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER))) {
        // Neither the game nor a text field hears the key that changes the window.
        if (e.type == SDL_KEYDOWN && !e.key.repeat && hooks_.toggleFullscreen) hooks_.toggleFullscreen();
        return;
    }
    const int code = keyCodeFromSdl(e.key.keysym.sym);
    if (code == KeyCode::None) return;
    const bool down = e.type == SDL_KEYDOWN;
    const bool editing = code == KeyCode::Backspace || code == KeyCode::Enter;
    // Releases are swallowed here too, so the listeners hear neither half of an editing key.
    // Without a key sink, these keys fall through to the tests below.
    if (textInput_ && textKeySink_ && editing) {
        if (down) textKeySink_(code);  // held keys repeat while editing
        return;
    }
    if (textInput_ && isTypingKey(code)) return;  // it arrives as text
    // Has to come after the editing keys, which want repeats; the listeners hear one press however
    // long a key is held.
    if (e.key.repeat) return;
    if (down) input_.keyPressed(code);
    else input_.keyReleased(code);
}

void EventTranslator::handleWheel(const SDL_Event& e) {
    if (e.wheel.which == SDL_TOUCH_MOUSEID || !display_.isOpen()) return;
    // Touchpads give fractions of a step. The values are taken as they come: with the
    // desktop's natural scrolling on they arrive already flipped, as the player chose.
    const float dx = e.wheel.preciseX, dy = e.wheel.preciseY;
    if (dx == 0 && dy == 0) return;
    const Vec2 at = display_.windowToDesign({static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY)});
    input_.wheel(at, {dx, dy});
}

// --- text input ---

void EventTranslator::setSink(std::function<void(const std::string&)> onText, std::function<void(int)> onKey) {
    textSink_ = std::move(onText);
    textKeySink_ = std::move(onKey);
}

void EventTranslator::clearSink() {
    textSink_ = nullptr;
    textKeySink_ = nullptr;
}

void EventTranslator::startTextInput() {
    // Set even while the display is closed, so the flag follows the request; SDL itself is only
    // told while its video runs.
    textInput_ = true;
    if (display_.isOpen()) SDL_StartTextInput();
}

void EventTranslator::stopTextInput() {
    textInput_ = false;
    if (display_.isOpen()) SDL_StopTextInput();
}

}  // namespace engine
