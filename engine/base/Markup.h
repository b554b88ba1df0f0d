#pragma once
// Scanning XML text by hand, where a reader must see a document's shape before (or as) the
// parser does.
#include <cstddef>
#include <string_view>

namespace engine {

// Where the tag that `from` lies in ends: the first '>' at or after `from` outside a quoted
// attribute value, or text.size() when the tag never ends.
inline size_t tagEnd(std::string_view text, size_t from) {
    size_t k = from;
    for (char quote = 0; k < text.size(); ++k) {
        if (quote) {
            if (text[k] == quote) quote = 0;
        } else if (text[k] == '"' || text[k] == '\'') {
            quote = text[k];
        } else if (text[k] == '>') {
            break;
        }
    }
    return k;
}

}  // namespace engine
