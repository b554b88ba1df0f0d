#pragma once
// The game's key codes and their platform keys.
#include <cstdint>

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
// Letters run A = 124 to Z = 149 (the desktop games walk with a/d, jump with w, kick with j).
inline constexpr int A = 124;
inline constexpr int Z = A + 25;
constexpr int letter(char c) { return A + (c - 'a'); }
}  // namespace KeyCode

// Keys that type a character: while a text field takes typing they reach it as text only.
constexpr bool isTypingKey(int code) { return code == KeyCode::Space || (code >= KeyCode::A && code <= KeyCode::Z); }

// The game's code of a platform key, or KeyCode::None for keys the game has no use for.
int keyCodeFromSdl(int32_t sdlKey);  // an SDL_Keycode

}  // namespace engine
