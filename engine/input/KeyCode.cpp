/*
 * Translates SDL key codes into the game's own numbers, folding keys with one meaning, such as
 * Return and keypad Enter, together.
 */
#include "engine/input/KeyCode.h"

#include <SDL.h>

namespace engine {

int keyCodeFromSdl(int32_t sdlKey) {
    const SDL_Keycode key = sdlKey;
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Back;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Enter;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_SPACE: return KeyCode::Space;
        default:
            // SDL's letter codes are lowercase ASCII, so 'd' gives 124 + 3 = 127.
            if (key >= SDLK_a && key <= SDLK_z) return KeyCode::letter(static_cast<char>(key));
            return KeyCode::None;
    }
}

}  // namespace engine
