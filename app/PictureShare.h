#pragma once
// What a share tells the player when its picture cannot be written.

namespace sharing {

inline constexpr const char* kNotSaved = "Gambar tidak dapat disimpan";

// A capture that could not be written: its log line, and the host's notice for that share.
void captureFailed();

}  // namespace sharing
