#include "engine/platform/PropertyList.h"

#include <plist/plist.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Markup.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

// Deeper nesting than any content file needs; stops a hostile file from exhausting the stack.
constexpr int kMaxDepth = 256;
// Far more values than any content file holds (a question is about ten).
constexpr uint64_t kMaxValues = 100000;
// Seconds from the Unix epoch to the property-list epoch, 2001-01-01T00:00:00Z.
constexpr int64_t kPlistEpoch = 978307200;

// unique_ptr skips its deleter for a null pointer, so a failed parse frees nothing.
struct PlistDeleter {
    void operator()(void* p) const { plist_free(static_cast<plist_t>(p)); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

std::string dateText(plist_t node) {
    int32_t sec = 0, usec = 0;
    plist_get_date_val(node, &sec, &usec);
    // Property-list dates count from 2001, so 0 becomes 2001-01-01T00:00:00Z. The sum is made in
    // 64 bits because it can pass the 32-bit range; the microseconds are dropped.
    std::time_t t = static_cast<std::time_t>(kPlistEpoch + sec);
    std::tm tm{};
    if (!gmtime_r(&t, &tm)) return {};
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

std::string base64(const char* data, uint64_t size) {
    static const char* const digits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Every started group of three bytes takes four characters: 4 bytes need (4 + 2) / 3 * 4 = 8.
    out.reserve(static_cast<size_t>((size + 2) / 3 * 4));
    for (uint64_t i = 0; i < size; i += 3) {
        // Up to three bytes fill 24 bits, which are cut into four 6-bit digits. Bytes past the end
        // count as zero and their digits become '='. The single byte 0x4D gives n = 0x4D0000,
        // digits 19 and 16, and so "TQ==".
        uint32_t n = static_cast<uint8_t>(data[i]) << 16;
        if (i + 1 < size) n |= static_cast<uint8_t>(data[i + 1]) << 8;
        if (i + 2 < size) n |= static_cast<uint8_t>(data[i + 2]);
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < size ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < size ? digits[n & 63] : '=';
    }
    return out;
}

// Walks a libplist tree into a Value. Dates and data have no Value type of their own; they
// become text and are counted, so the caller can say so once per file.
struct Converter {
    std::string error;
    int dates = 0;
    int blobs = 0;

    // Fills `out` from `node` and calls itself for children. The root has depth 0, so depth 256
    // still passes and 257 fails. Nesting is the one cause of failure; false travels up through
    // each caller and ends the walk.
    bool convert(plist_t node, Value& out, int depth) {
        if (depth > kMaxDepth) {
            error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
            return false;
        }
        switch (plist_get_node_type(node)) {
            case PLIST_BOOLEAN: {
                uint8_t b = 0;
                plist_get_bool_val(node, &b);
                out = Value(b != 0);
                return true;
            }
            case PLIST_UINT: {
                // Negative integers are kept in two's complement in the unsigned slot.
                uint64_t u = 0;
                plist_get_uint_val(node, &u);
                // The cast brings the sign back: 0xFFFFFFFFFFFFFFFF becomes -1.
                out = Value(static_cast<int64_t>(u));
                return true;
            }
            case PLIST_UID: {
                uint64_t u = 0;
                plist_get_uid_val(node, &u);
                out = Value(static_cast<int64_t>(u));
                return true;
            }
            case PLIST_REAL: {
                double d = 0;
                plist_get_real_val(node, &d);
                out = Value(d);
                return true;
            }
            case PLIST_STRING:
            case PLIST_KEY: {
                uint64_t len = 0;
                const char* s = plist_get_string_ptr(node, &len);
                out = Value(s ? std::string(s, len) : std::string());
                return true;
            }
            case PLIST_DATA: {
                uint64_t len = 0;
                const char* d = plist_get_data_ptr(node, &len);
                out = Value(d ? base64(d, len) : std::string());
                ++blobs;
                return true;
            }
            case PLIST_DATE:
                out = Value(dateText(node));
                ++dates;
                return true;
            case PLIST_ARRAY: {
                ValueList& list = out.list();
                uint32_t n = plist_array_get_size(node);
                // Sized once before the loop, so each child is converted straight into its slot.
                list.resize(n);
                for (uint32_t i = 0; i < n; ++i)
                    if (!convert(plist_array_get_item(node, i), list[i], depth + 1)) return false;
                return true;
            }
            case PLIST_DICT:
                return convertDict(node, out.map(), depth);
            default:
                // Other node types leave a default Value and do not fail the file.
                out = Value();
                return true;
        }
    }

    bool convertDict(plist_t node, ValueMap& map, int depth) {
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        bool ok = true;
        while (ok) {
            char* key = nullptr;
            plist_t item = nullptr;
            // The key is a copy that must be freed here, while the item still belongs to the tree.
            // A null item marks the end.
            plist_dict_next_item(node, iter, &key, &item);
            if (!item) {
                std::free(key);
                break;
            }
            ok = convert(item, map[key ? key : ""], depth + 1);
            std::free(key);
        }
        // Reached after a failed child too, so the iterator does not leak.
        std::free(iter);
        return ok;
    }
};

// Reads the most significant byte first: 01 02 gives 1 * 256 + 2 = 258. Callers pass at most 8
// bytes, the most the result can hold.
uint64_t bigEndian(const unsigned char* p, size_t bytes) {
    uint64_t v = 0;
    for (size_t i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

// Whether a text of the file holds a NUL character. The property-list library stops the
// program on a dictionary key that does (it checks the key's length against strlen), and no
// file of ours has one, so such a file is refused before the library sees it.
bool binaryTextHoldsNul(const unsigned char* p, size_t size) {
    if (size < 8 + 32) return false;  // too short for a trailer: the library refuses it
    const unsigned char* trailer = p + size - 32;
    // In the trailer, byte 6 is the width of one offset-table entry, bytes 8 to 15 the object
    // count and bytes 24 to 31 the table's position.
    const size_t offsetSize = trailer[6];
    const uint64_t objects = bigEndian(trailer + 8, 8);
    const uint64_t table = bigEndian(trailer + 24, 8);
    // Dividing the space left, instead of multiplying the count, keeps a huge count from
    // overflowing the test. Once it passes, every table entry read below lies inside the file.
    if (offsetSize < 1 || offsetSize > 8 || table >= size || objects > (size - table) / offsetSize) return false;
    for (uint64_t i = 0; i < objects; ++i) {
        const uint64_t at = bigEndian(p + table + i * offsetSize, offsetSize);
        if (at >= size) continue;
        const unsigned type = p[at] >> 4;
        if (type != 0x5 && type != 0x6) continue;  // ASCII and UTF-16 strings
        // The low four bits are the length, and 15 means an integer object with the real length
        // follows. For 5F 10 14, p[start] is 0x10, so bytes is 1, count is 0x14 = 20 and the text
        // starts at at + 3.
        uint64_t count = p[at] & 0x0F;
        uint64_t start = at + 1;
        if (count == 0x0F) {
            if (start >= size || (p[start] >> 4) != 0x1) continue;
            const size_t bytes = size_t{1} << (p[start] & 0x0F);
            if (bytes > 8 || start + 1 + bytes > size) continue;
            count = bigEndian(p + start + 1, bytes);
            start += 1 + bytes;
        }
        // UTF-16 lengths count two-byte units, and a NUL there needs both bytes zero: 'A' is 00 41
        // and passes.
        const uint64_t unit = type == 0x5 ? 1 : 2;
        if (start > size || count > (size - start) / unit) continue;
        for (uint64_t k = 0; k < count; ++k) {
            const unsigned char* c = p + start + k * unit;
            if (c[0] == 0 && (unit == 1 || c[1] == 0)) return true;
        }
    }
    return false;
}

// The XML form can spell a NUL only as a character reference: "&#0;", "&#x00;" and the like.
bool xmlTextHoldsNul(const char* p, size_t size) {
    // The shortest match, "&#0;", has four characters, hence i + 3.
    for (size_t i = 0; i + 3 < size; ++i) {
        if (p[i] != '&' || p[i + 1] != '#') continue;
        size_t k = i + 2;
        const bool hex = k < size && (p[k] == 'x' || p[k] == 'X');
        if (hex) ++k;
        const size_t digits = k;
        while (k < size && p[k] == '0') ++k;
        // At least one zero and nothing but zeros may stand before the ';'. "&#x00;" matches,
        // while "&#10;" stops at the 1 and passes.
        if (k > digits && k < size && p[k] == ';') return true;
    }
    return false;
}

// How deeply the elements of an XML text nest, counted the way the property-list library reads
// the text: comments, CDATA sections, declarations and other "<!" markup hold no elements, an
// end tag closes one and a tag ending in "/>" is empty. Counting stops once past `limit`, so a
// hostile file is refused before the library's recursive reader sees it.
int xmlDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    size_t i = 0;
    auto past = [&](size_t from, std::string_view end) {
        const size_t at = text.find(end, from);
        return at == std::string_view::npos ? text.size() : at + end.size();
    };
    while ((i = text.find('<', i)) != std::string_view::npos) {
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("<!--")) {
            i = past(i + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            i = past(i + 9, "]]>");
        } else if (rest.starts_with("<?")) {
            i = past(i + 2, "?>");
        } else if (rest.starts_with("<!")) {
            i = past(i + 2, ">");
        } else if (rest.starts_with("</")) {
            --depth;
            i = past(i + 2, ">");
        } else {
            // A start tag ends at the first '>' outside a quoted attribute value.
            const size_t k = tagEnd(text, i + 1);
            const bool empty = k < text.size() && text[k - 1] == '/';
            if (!empty && ++depth > deepest && (deepest = depth) > limit) return deepest;
            i = k + 1;
        }
    }
    return deepest;
}

// The shape of a binary property list's tree: how deeply its containers nest below the top
// object (0 for a top object that holds none) and how many values the tree has once every
// reference is followed. An object may be referred to from many places, and the library
// copies it into each, so a small file of shared objects can stand for a huge tree.
struct BinaryShape {
    int depth = 0;
    uint64_t values = 1;
};

// Each object is measured once, so shared objects cost the scan nothing extra. It stops as
// soon as the nesting passes `maxDepth` or the values pass `maxValues` (reporting just past
// them), and a cycle counts as too deep. References the library would refuse (out of the
// table, out of the file) are not followed.
BinaryShape binaryShape(const unsigned char* p, size_t size, int maxDepth, uint64_t maxValues) {
    if (size < 8 + 32) return {};
    const unsigned char* trailer = p + size - 32;
    const size_t offsetSize = trailer[6], refSize = trailer[7];
    const uint64_t objects = bigEndian(trailer + 8, 8);
    const uint64_t top = bigEndian(trailer + 16, 8);
    const uint64_t table = bigEndian(trailer + 24, 8);
    if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8 || table >= size ||
        objects > (size - table) / offsetSize || top >= objects)
        return {};

    // Where the references of a container object start and how many it has; none for another
    // object or one that does not fit in the file.
    struct Refs {
        uint64_t start = 0, count = 0;
    };
    auto refsOf = [&](uint64_t object) {
        const uint64_t at = bigEndian(p + table + object * offsetSize, offsetSize);
        if (at >= size) return Refs{};
        const unsigned type = p[at] >> 4;
        if (type != 0xA && type != 0xC && type != 0xD) return Refs{};  // array, set, dictionary
        uint64_t count = p[at] & 0x0F;
        uint64_t start = at + 1;
        if (count == 0x0F) {
            if (start >= size || (p[start] >> 4) != 0x1) return Refs{};
            const size_t bytes = size_t{1} << (p[start] & 0x0F);
            if (bytes > 8 || start + 1 + bytes > size) return Refs{};
            count = bigEndian(p + start + 1, bytes);
            start += 1 + bytes;
        }
        if (type == 0xD) count = count > UINT64_MAX / 2 ? UINT64_MAX : count * 2;  // keys, values
        if (start > size || count > (size - start) / refSize) return Refs{};
        return Refs{start, count};
    };
    auto refAt = [&](const Refs& refs, uint64_t k) { return bigEndian(p + refs.start + k * refSize, refSize); };

    constexpr int kUnknown = -1, kOpen = -2;
    const BinaryShape tooDeep{maxDepth + 1, 0};
    std::vector<int> height(static_cast<size_t>(objects), kUnknown);
    std::vector<uint64_t> values(static_cast<size_t>(objects), 0);
    struct Frame {
        uint64_t object;
        Refs refs;
        uint64_t next = 0;
    };
    std::vector<Frame> stack;
    auto open = [&](uint64_t object) {
        height[object] = kOpen;
        stack.push_back({object, refsOf(object)});
    };
    open(top);
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next == f.refs.count) {
            int h = 0;
            uint64_t n = 1;
            for (uint64_t k = 0; k < f.refs.count; ++k) {
                const uint64_t child = refAt(f.refs, k);
                if (child >= objects) continue;
                h = std::max(h, height[child] + 1);
                n = std::min(n + values[child], maxValues + 1);
            }
            if (h > maxDepth) return tooDeep;
            if (n > maxValues) return {h, n};
            height[f.object] = h;
            values[f.object] = n;
            stack.pop_back();
            continue;
        }
        const uint64_t child = refAt(f.refs, f.next++);
        if (child >= objects) continue;
        if (height[child] == kOpen || static_cast<int>(stack.size()) > maxDepth) return tooDeep;
        if (height[child] == kUnknown) open(child);
    }
    return {height[top], values[top]};
}

// Skips a UTF-8 byte order mark and leading white space, then asks only for '<'; whether the rest
// is well formed is left to the library.
bool looksLikeXml(const char* p, size_t size) {
    size_t i = 0;
    if (size >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) i = 3;
    while (i < size && (p[i] == ' ' || p[i] == '\t' || p[i] == '\r' || p[i] == '\n')) ++i;
    return i < size && p[i] == '<';
}

std::optional<Value> parse(const char* p, size_t size, const std::string& sourceName,
                           std::string& error) {
    if (size == 0) {
        error = "the file is empty";
        return std::nullopt;
    }
    if (size > std::numeric_limits<uint32_t>::max()) {
        error = "the file is too large";
        return std::nullopt;
    }
    bool binary = size >= 8 && std::memcmp(p, "bplist00", 8) == 0;
    if (!binary && !looksLikeXml(p, size)) {
        error = "not a property list (neither XML nor binary)";
        return std::nullopt;
    }
    if (binary ? binaryTextHoldsNul(reinterpret_cast<const unsigned char*>(p), size) : xmlTextHoldsNul(p, size)) {
        error = "a text holds a NUL character";
        return std::nullopt;
    }
    // The library reads nested values recursively, so a file nested too deeply for the tree
    // below is refused before it reaches the library, and so is a binary file whose shared
    // objects stand for more values than memory holds. In XML the plist element and a leaf
    // element add two levels to the values' own.
    const BinaryShape shape = binary ? binaryShape(reinterpret_cast<const unsigned char*>(p), size, kMaxDepth, kMaxValues)
                                     : BinaryShape{xmlDepth(std::string_view(p, size), kMaxDepth + 2) - 2, 0};
    if (shape.depth > kMaxDepth) {
        error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    if (shape.values > kMaxValues) {
        error = "its shared objects make more than " + std::to_string(kMaxValues) + " values";
        return std::nullopt;
    }
    plist_t raw = nullptr;
    plist_from_memory(p, static_cast<uint32_t>(size), &raw);
    PlistPtr root(raw);
    if (!root) {
        error = binary ? "malformed binary property list" : "malformed XML property list";
        return std::nullopt;
    }
    Converter converter;
    Value out;
    if (!converter.convert(raw, out, 0)) {
        error = converter.error;
        return std::nullopt;
    }
    if (converter.dates + converter.blobs > 0)
        log("property list %s: %d date(s) read as ISO 8601 text, %d data block(s) as base64 text",
            sourceName.c_str(), converter.dates, converter.blobs);
    return out;
}

}  // namespace

std::optional<Value> parsePropertyList(const void* bytes, size_t size,
                                       const std::string& sourceName) {
    std::string error;
    auto value = parse(static_cast<const char*>(bytes), size, sourceName, error);
    if (!value) logWarning("property list %s: %s", sourceName.c_str(), error.c_str());
    return value;
}

std::optional<Value> readPropertyList(const std::string& nameOrPath) {
    // A missing file is already reported (once, naming it) by the file utilities.
    std::string path = FileUtils::instance().fullPathFor(nameOrPath);
    if (path.empty()) return std::nullopt;
    auto bytes = FileUtils::instance().readBytes(path);
    if (!bytes) return std::nullopt;  // logged, with the reason, by readBytes
    // Passes the name as asked for, not the resolved path, so that a warning shows what the caller
    // wrote.
    return parsePropertyList(bytes->data(), bytes->size(), nameOrPath);
}

}  // namespace engine
