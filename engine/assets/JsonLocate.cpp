/*
 * Finds the line and column of the place in a JSON text that a path such as "$.children[0].name"
 * names. LocateJsonPath splits the path into segments and follows them with a Scanner, which steps
 * over the raw text by offsets and builds no document. A failed step gives kNone, which is larger
 * than any text size, so the bounds check that follows a chain of skips catches it. When the path
 * leads further than the text does, the deepest place reached is reported.
 */
#include "engine/assets/internal/JsonLocate.h"

#include <cctype>
#include <cstddef>
#include <string>
#include <vector>

namespace {

constexpr size_t kNone = std::string_view::npos;
constexpr int kDeepest = 256; // the loader refuses deeper files long before this

// Index decides the kind of segment: kNone means a member looked up by Key, anything else an array
// element.
struct Segment {
    std::string Key; // empty with an index
    size_t Index = kNone;
};

// "$.tracks[2].path" gives the key tracks, the index 2 and the key path; "$" alone gives an empty
// list, meaning the root. When `ok` comes back false the list may be partial and must not be used.
std::vector<Segment> segments(std::string_view path, bool& ok) {
    std::vector<Segment> out;
    ok = !path.empty() && path[0] == '$';
    size_t i = 1;
    while (ok && i < path.size()) {
        if (path[i] == '.') {
            size_t end = i + 1;
            while (end < path.size() && path[end] != '.' && path[end] != '[')
                ++end;
            out.push_back({std::string(path.substr(i + 1, end - i - 1)), kNone});
            i = end;
        } else if (path[i] == '[') {
            size_t n = 0;
            size_t j = i + 1;
            for (; j < path.size() && std::isdigit(static_cast<unsigned char>(path[j])); ++j)
                n = n * 10 + static_cast<size_t>(path[j] - '0');
            // At least one digit and the closing bracket are required, so "[]" and "[2" make the
            // path invalid.
            ok = j > i + 1 && j < path.size() && path[j] == ']';
            out.push_back({{}, n});
            i = j + 1;
        } else {
            ok = false;
        }
    }
    return out;
}

class Scanner {
public:
    explicit Scanner(std::string_view text) : mText(text) {}

    // Comments count as blank, as clip files may contain them. An unclosed block comment runs to
    // the end of the text, and an offset of kNone comes back unchanged.
    size_t SkipBlank(size_t i) const {
        while (i < mText.size()) {
            const char c = mText[i];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++i;
            } else if (c == '/' && i + 1 < mText.size() && mText[i + 1] == '/') {
                while (i < mText.size() && mText[i] != '\n')
                    ++i;
            } else if (c == '/' && i + 1 < mText.size() && mText[i + 1] == '*') {
                const size_t end = mText.find("*/", i + 2);
                i = end == kNone ? mText.size() : end + 2;
            } else {
                break;
            }
        }
        return i;
    }
    /// Past the string starting at i (a quote); its raw content in `content`.
    size_t SkipString(size_t i, std::string_view* content = nullptr) const {
        const size_t start = i + 1;
        for (size_t j = start; j < mText.size(); ++j) {
            // The character after a backslash is stepped over, so an escaped quote does not end
            // the string. Escapes are not decoded, and `content` holds them as written.
            if (mText[j] == '\\') {
                ++j;
            } else if (mText[j] == '"') {
                if (content) *content = mText.substr(start, j - start);
                return j + 1;
            }
        }
        return kNone;
    }
    // Returns the offset just past the value at i, or kNone when the text breaks off or a
    // separator is missing. Nested values recurse, and the depth limit bounds the stack this can
    // use.
    size_t SkipValue(size_t i, int depth = 0) const {
        if (i >= mText.size() || depth > kDeepest) return kNone;
        const char c = mText[i];
        if (c == '"') return SkipString(i);
        if (c == '{' || c == '[') {
            const char close = c == '{' ? '}' : ']';
            i = SkipBlank(i + 1);
            // An empty object or array ends here, because the loop below expects an entry first.
            if (i < mText.size() && mText[i] == close) return i + 1;
            while (i < mText.size()) {
                if (c == '{') {
                    if (mText[i] != '"') return kNone;
                    // An unclosed string gives kNone, which SkipBlank passes on and the next
                    // bounds check turns into a failure.
                    i = SkipBlank(SkipString(i));
                    if (i >= mText.size() || mText[i] != ':') return kNone;
                    i = SkipBlank(i + 1);
                }
                i = SkipBlank(SkipValue(i, depth + 1));
                if (i >= mText.size()) return kNone;
                if (mText[i] == close) return i + 1;
                if (mText[i] != ',') return kNone;
                i = SkipBlank(i + 1);
            }
            return kNone;
        }
        // Numbers, true, false and null are taken as one run of characters; their spelling is not
        // checked.
        while (i < mText.size() && (std::isalnum(static_cast<unsigned char>(mText[i])) || mText[i] == '-' ||
                                    mText[i] == '+' || mText[i] == '.'))
            ++i;
        return i;
    }
    /// The start of the key `key` (its quote) and of its value in the object at i; kNone when absent.
    size_t FindMember(size_t i, std::string_view key, size_t& value) const {
        if (i >= mText.size() || mText[i] != '{') return kNone;
        i = SkipBlank(i + 1);
        while (i < mText.size() && mText[i] == '"') {
            std::string_view name;
            const size_t keyStart = i;
            i = SkipBlank(SkipString(i, &name));
            if (i >= mText.size() || mText[i] != ':') return kNone;
            i = SkipBlank(i + 1);
            // `value` is written only on a match. If a key is repeated, the first one is found.
            if (name == key) {
                value = i;
                return keyStart;
            }
            i = SkipBlank(SkipValue(i));
            if (i >= mText.size() || mText[i] != ',') return kNone;
            i = SkipBlank(i + 1);
        }
        return kNone;
    }
    // Elements have no fixed size in the text, so each one before `index` is skipped in turn. An
    // index past the last element gives kNone.
    size_t FindElement(size_t i, size_t index) const {
        if (i >= mText.size() || mText[i] != '[') return kNone;
        i = SkipBlank(i + 1);
        for (size_t n = 0; i < mText.size() && mText[i] != ']'; ++n) {
            if (n == index) return i;
            i = SkipBlank(SkipValue(i));
            if (i >= mText.size() || mText[i] != ',') return kNone;
            i = SkipBlank(i + 1);
        }
        return kNone;
    }
    TextPosition PositionOf(size_t offset) const {
        TextPosition p{1, 1};
        for (size_t i = 0; i < offset && i < mText.size(); ++i) {
            if (mText[i] == '\n') {
                ++p.Line;
                p.Column = 1;
            } else {
                ++p.Column;
            }
        }
        return p;
    }

private:
    std::string_view mText;
};

} // namespace

TextPosition LocateJsonPath(std::string_view text, std::string_view path) {
    bool ok = false;
    const std::vector<Segment> parts = segments(path, ok);
    if (!ok) return {};
    const Scanner scan(text);
    size_t at = scan.SkipBlank(0);
    // A malformed path, or a text whose root is neither object nor array, gives a default
    // TextPosition.
    if (at >= text.size() || (text[at] != '{' && text[at] != '[')) return {};
    size_t best = at;
    // `at` is the value where the next segment is searched, while `best` is the place to report:
    // the key's quote for a member, the value's start for an element. For "$.a.b" without a b, the
    // search stops and the key a is reported.
    for (const Segment& s : parts) {
        size_t value = kNone;
        if (s.Index == kNone) {
            const size_t key = scan.FindMember(at, s.Key, value);
            if (key == kNone) break;
            best = key;
        } else {
            value = scan.FindElement(at, s.Index);
            if (value == kNone) break;
            best = value;
        }
        at = value;
    }
    return scan.PositionOf(best);
}
