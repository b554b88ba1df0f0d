#pragma once
// The game's key codes and their platform keys.
#include <SDL.h>

namespace engine {

namespace KeyCode {
inline constexpr int None = 0;
inline constexpr int Back = 6;  // Escape on a desktop, the back button on a phone
inline constexpr int Backspace = 7;
inline constexpr int Enter = 35;
inline constexpr int Left = 26;
inline constexpr int Right = 27;
inline constexpr int Up = 28;
inline constexpr int Down = 29;
inline constexpr int Space = 59;
}  // namespace KeyCode

// The game's code of a platform key, or KeyCode::None for keys the game has no use for.
int keyCodeFromSdl(SDL_Keycode key);

}  // namespace engine
