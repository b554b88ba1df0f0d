#pragma once
// Property-list files (XML or binary) read into a Value tree.
//
// Types map as: dictionary -> map, array -> list, string -> text, integer -> int (an unsigned
// value above the signed 64-bit range wraps, as the binary format stores it), real -> real,
// boolean -> bool, date -> text in ISO 8601 UTC ("2024-05-01T08:30:00Z"), data -> its base64
// text (as the XML form writes it), uid -> int. Dates and data are noted in one log line per
// file, since the game's files are not expected to hold them.
#include <cstddef>
#include <optional>
#include <string>

#include "engine/base/Value.h"

namespace engine {

// Reads an asset name or a path. A missing, unreadable or malformed file gives nullopt and one
// warning naming the file (a missing one is warned about once, like any missing asset).
std::optional<Value> readPropertyList(const std::string& nameOrPath);

// Parses bytes in memory; `sourceName` only names them in the warning on failure.
std::optional<Value> parsePropertyList(const void* bytes, size_t size,
                                       const std::string& sourceName = "(memory)");

}  // namespace engine
