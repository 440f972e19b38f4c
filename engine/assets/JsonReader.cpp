/*
 * Parses JSON text, reads its values into typed fields, and reports what does not fit as problems
 * with a place. Parse refuses text that nests too deeply before the library sees it, then turns
 * the library's exceptions into problems. The Read functions check a value's JSON type and range
 * first and assign `out` only on success, so a caller's default survives a bad value. Their
 * messages go through Wrong or Error into add, which lists problems up to a limit per reader and
 * counts the rest; the destructor appends that count as a last line.
 */
#include "engine/assets/internal/JsonReader.h"

#include "engine/assets/AssetLimits.h"
#include "engine/core/Fields.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Worded to stand in brackets after the value in Describe, as in `true (a boolean)`. The default
// covers the library's signed, unsigned and float number types.
const char* kindOf(const Json& j) {
    switch (j.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "a boolean";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    default:
        return "a number";
    }
}

/// 1-based line and column of the character at a 1-based byte count; the parser's own can be off near
/// newlines.
std::pair<int, int> lineColumn(std::string_view text, size_t byte) {
    const size_t index = std::min(byte > 0 ? byte - 1 : 0, text.size());
    int line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < index; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return {line, static_cast<int>(index - lineStart) + 1};
}

/// The parser's message without its own position prefix.
std::string parseReason(const char* what) {
    std::string text(what);
    const size_t at = text.find("parse error");
    const size_t colon = at == std::string::npos ? std::string::npos : text.find(": ", at);
    return colon == std::string::npos ? text : text.substr(colon + 2);
}

/// A JSON number as a float, when it is one: finite and within a float's range.
bool finiteFloat(const Json& j, float& out) {
    // The range is checked while the value is a double, because converting one beyond a float's
    // range is undefined. 1e39 is a valid double but exceeds the float maximum of about 3.4e38, so
    // it is refused.
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::abs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(v);
    return true;
}

// maxCount must not exceed 4, the size of the local buffer. Values reach `out` only after the last
// one has passed, and a shorter array leaves the rest of `out` at the caller's defaults, which
// ReadRgba and ReadCurve rely on.
bool readFloats(const Json& j, size_t minCount, size_t maxCount, float* out) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
    // Types are checked before any value is fetched, since get<double> throws on a string, an
    // object or null.
    for (size_t i = 0; i < j.size(); ++i)
        if (!j[i].is_number()) return false;
    float v[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < j.size(); ++i)
        if (!finiteFloat(j[i], v[i])) return false;
    std::copy(v, v + j.size(), out);
    return true;
}

/// The deepest nesting of arrays and objects in `text`, outside strings and comments, and where it first goes
/// beyond `limit` (a byte offset); stops counting there.
std::pair<int, size_t> nestingDepth(std::string_view text, int limit) {
    // A stray closing bracket takes depth below zero and makes later counts too low, but the
    // parser stops with an error at that same bracket and does not get to what follows.
    int depth = 0, deepest = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            // Ends with i on the closing quote. A backslash skips the character after it as well,
            // so an escaped quote does not end the string.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            i = std::min(text.find('\n', i), text.size());
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            // Lands on the slash that ends the comment, and the loop's own step moves past it.
            // Searching from i + 2 keeps the opening star from also closing the comment; an
            // unclosed comment puts i beyond the end, which ends the loop.
            i = std::min(text.find("*/", i + 2), text.size()) + 1;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            // With a limit of 2, "[[[" returns depth 3 and offset 2.
            if (depth > limit) return {depth, i};
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return {deepest, text.size()};
}

const std::initializer_list<const char*> kCurveKeys = {"keys", "pre", "post"};

} // namespace

std::optional<Json> JsonReader::Parse(std::string_view text) {
    // Deeper nesting than any real file is refused before parsing: the code that walks a document (and dump()
    // in messages) recurses once per level.
    if (const auto [depth, byte] = nestingDepth(text, limits::kMaxJsonDepth); depth > limits::kMaxJsonDepth) {
        // The offset counts from 0 and lineColumn from 1, hence the + 1.
        const auto [line, column] = lineColumn(text, byte + 1);
        add({mFile, "", line, column,
             "the JSON nests deeper than " + std::to_string(limits::kMaxJsonDepth) +
                 " levels of arrays and objects"});
        return std::nullopt;
    }
    try {
        // The arguments mean no callback, exceptions on, comments ignored. nestingDepth skips the
        // same two comment forms, so both agree on which brackets count.
        return Json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const Json::parse_error& e) {
        const auto [line, column] = lineColumn(text, e.byte);
        add({mFile, "", line, column, "malformed JSON: " + parseReason(e.what())});
        return std::nullopt;
    } catch (const Json::out_of_range& e) { // a number beyond a double, "1e400"
        // This exception carries no byte position, so line and column stay 0; only the bracketed
        // id in front of the library's message is cut off.
        const std::string what = e.what();
        const size_t bracket = what.find("] ");
        add({mFile, "", 0, 0,
             "malformed JSON: " + (bracket == std::string::npos ? what : what.substr(bracket + 2))});
        return std::nullopt;
    }
}

JsonReader::~JsonReader() {
    if (mUnlisted == 0) return;
    try {
        // Pushed directly, because add would only raise the count once the limit is reached. The
        // push may allocate, and an exception must not leave a destructor.
        mProblems.push_back({mFile, "", 0, 0, "\u2026 and " + std::to_string(mUnlisted) + " more"});
    } catch (...) { // out of memory while unwinding: the count is lost, the listed problems stay
    }
}

void JsonReader::add(AssetProblem problem) {
    // Compares what this reader has listed, not the size of mProblems, so entries that were there
    // before do not use up its limit.
    if (mListed == limits::kMaxProblemsPerFile) {
        ++mUnlisted;
        return;
    }
    ++mListed;
    mProblems.push_back(std::move(problem));
}

void JsonReader::Error(std::string where, std::string reason) {
    add({mFile, std::move(where), 0, 0, std::move(reason)});
}

bool JsonReader::Wrong(const std::string& where, std::string_view expected, const Json& j) {
    // Tested here although add applies the limit too: otherwise Describe would do its work for a
    // message that is not listed. The constant result lets callers write `return Wrong(...)`.
    if (Full()) return Unlisted(), false;
    Error(where, "expected " + std::string(expected) + ", got " + Describe(j));
    return false;
}

// Returns nothing, so an unknown key is reported without keeping the caller from reading the known
// ones.
void JsonReader::CheckKeys(const Json& j, const std::string& where, std::initializer_list<const char*> keys,
                           const char* what) {
    for (const auto& item : j.items()) {
        const std::string& key = item.key(); // a lambda cannot capture a structured binding in clang 14
        if (std::find_if(keys.begin(), keys.end(), [&](const char* k) { return key == k; }) != keys.end())
            continue;
        if (Full())
            Unlisted();
        else
            Error(Member(where, key), "unknown key " + Quoted(key) + "; " + what + " has " + Joined(keys));
    }
}

bool JsonReader::ReadBool(const Json& j, const std::string& where, bool& out) {
    if (!j.is_boolean()) return Wrong(where, "true or false", j);
    out = j.get<bool>();
    return true;
}

bool JsonReader::ReadInt(const Json& j, const std::string& where, int& out) {
    if (!j.is_number_integer()) return Wrong(where, "an integer", j);
    // The library stores non-negative integers it parses as unsigned, so they are compared
    // unsigned: 18446744073709551615 fetched as int64_t would become -1 and pass. Negative numbers
    // take the signed branch. 3.0 is stored as a float and was already refused above.
    if (j.is_number_unsigned() ? j.get<uint64_t>() > uint64_t(INT_MAX)
                               : (j.get<int64_t>() < INT_MIN || j.get<int64_t>() > INT_MAX))
        return Wrong(where, "an integer within 32 bits", j);
    out = j.get<int>();
    return true;
}

bool JsonReader::ReadFloat(const Json& j, const std::string& where, float& out, std::string_view expected) {
    // Integers count as numbers too, so 2 is read as 2.0.
    if (!j.is_number()) return Wrong(where, expected, j);
    if (!finiteFloat(j, out)) return Wrong(where, std::string(expected) + " within a float's range", j);
    return true;
}

bool JsonReader::ReadString(const Json& j, const std::string& where, std::string& out,
                            std::string_view expected) {
    if (!j.is_string()) return Wrong(where, expected, j);
    out = j.get<std::string>();
    return true;
}

bool JsonReader::ReadVec2(const Json& j, const std::string& where, Vec2& out) {
    float v[2] = {0, 0};
    // A wrong length, an element that is no number and one beyond a float's range all end in this
    // one message.
    if (!readFloats(j, 2, 2, v)) return Wrong(where, "[x, y]", j);
    out = Vec2(v[0], v[1]);
    return true;
}

bool JsonReader::ReadVec3(const Json& j, const std::string& where, Vec3& out, std::string_view expected) {
    float v[3] = {0, 0, 0};
    if (!readFloats(j, 3, 3, v)) return Wrong(where, expected, j);
    out = Vec3(v[0], v[1], v[2]);
    return true;
}

bool JsonReader::ReadRgba(const Json& j, const std::string& where, Rgba& out) {
    // The alpha of 1 stays when only three numbers are given: [1, 0, 0] becomes 1, 0, 0, 1.
    float v[4] = {0, 0, 0, 1};
    if (!readFloats(j, 3, 4, v)) return Wrong(where, "a colour [r, g, b] or [r, g, b, a] in 0..1", j);
    out = Rgba{v[0], v[1], v[2], v[3]};
    return true;
}

bool JsonReader::ReadEnum(const Json& j, const std::string& where, const EnumInfo& info, int& out) {
    // Built before any check because both messages below list the names. The result is a plain
    // int, and casting it to the enum is left to the caller, as ReadCurve does.
    std::string names;
    for (const auto& [name, number] : info.Values)
        names += (names.empty() ? "" : ", ") + name;
    if (!j.is_string()) return Wrong(where, "the name of a " + info.Name + " (" + names + ")", j);
    const int* number = info.ValueOf(j.get<std::string>());
    if (!number) {
        Error(where, "unknown name " + Quoted(j.get<std::string>()) + " for " + info.Name +
                         "; its names are " + names);
        return false;
    }
    out = *number;
    return true;
}

bool JsonReader::ReadCurve(const Json& j, const std::string& where, Curve& out) {
    // The test for "keys" also guards j["keys"] below: on a const object, operator[] with a
    // missing key is undefined.
    if (!j.is_object() || !j.contains("keys"))
        return Wrong(
            where, "a curve {\"keys\": [[time, value, in, out], ...], \"pre\": \"Hold\", \"post\": \"Loop\"}",
            j);
    CheckKeys(j, where, kCurveKeys, "a curve");
    // Taken after CheckKeys, so an unknown key is reported but does not decide the result; bad
    // keys and wrap names from here on do.
    const size_t before = ProblemCount();
    std::vector<Curve::Key> keys;
    const Json& list = j["keys"];
    if (!list.is_array())
        Wrong(Member(where, "keys"), "an array of keys", list);
    else
        for (size_t i = 0; i < list.size(); ++i) {
            float k[4] = {0, 0, 0, 0};
            // A key has two or four numbers; three would give one tangent without the other. [0,
            // 1] becomes 0, 1, 0, 0. A bad key does not end the loop, so one pass reports the
            // others too.
            if (readFloats(list[i], 2, 4, k) && list[i].size() != 3)
                keys.push_back({k[0], k[1], k[2], k[3]});
            else
                Wrong(Element(Member(where, "keys"), i), "[time, value] or [time, value, in, out]", list[i]);
        }
    // A curve without "pre" or "post" holds on that side.
    int wraps[2] = {static_cast<int>(Curve::Wrap::Hold), static_cast<int>(Curve::Wrap::Hold)};
    const char* names[2] = {"pre", "post"};
    const EnumInfo& wrapNames = EnumInfoOf(static_cast<Curve::Wrap*>(nullptr));
    for (int i = 0; i < 2; ++i)
        if (const auto w = j.find(names[i]); w != j.end())
            ReadEnum(*w, Member(where, names[i]), wrapNames, wraps[i]);
    if (ProblemCount() != before) return false;
    out = Curve(std::move(keys), static_cast<Curve::Wrap>(wraps[0]), static_cast<Curve::Wrap>(wraps[1]));
    return true;
}

std::string JsonReader::Member(const std::string& where, std::string_view key) {
    return where + "." + std::string(key);
}

// With Member this builds the path shown in a problem: where "curve", key "keys" and index 2 give
// curve.keys[2].
std::string JsonReader::Element(const std::string& where, size_t index) {
    return where + "[" + std::to_string(index) + "]";
}

std::string JsonReader::Describe(const Json& j) {
    // Only the start of a list, an object or a text is written out: dumping a large value whole for a
    // message would cost its size again for every problem found in it.
    constexpr size_t kShown = 40;
    const auto quoted = [](const std::string& s) {
        std::string out = Json(s.substr(0, kShown)).dump();
        if (s.size() > kShown) out.insert(out.size() - 1, "...");
        return out;
    };
    const auto scalar = [&](const Json& v) {
        return v.is_string()   ? quoted(v.get_ref<const std::string&>())
               : v.is_array()  ? std::string("[...]")
               : v.is_object() ? std::string("{...}")
                               : v.dump();
    };
    // A small value is written whole, as it reads; a value is small when a short walk sees all of it.
    size_t budget = 64;
    // The budget is shared by the whole recursion and counts visited values, so the walk ends
    // early however large the value is. An array of 63 numbers still passes, as the array itself
    // takes one of the 64; with 64 numbers the last finds the budget empty.
    const std::function<bool(const Json&)> small = [&](const Json& v) {
        if (budget == 0) return false;
        --budget;
        if (v.is_string()) return v.get_ref<const std::string&>().size() <= kShown;
        if (v.is_object())
            for (auto it = v.begin(); it != v.end(); ++it)
                if (it.key().size() > kShown || !small(*it)) return false;
        if (v.is_array())
            for (const Json& e : v)
                if (!small(e)) return false;
        return true;
    };
    std::string text;
    if (small(j)) {
        text = j.dump();
    } else if (j.is_array() || j.is_object()) {
        text = j.is_array() ? "[" : "{";
        // Only this level is walked: scalar shortens nested lists and objects to [...] or {...},
        // and the loop ends once the text has passed kShown.
        for (auto it = j.begin(); it != j.end() && text.size() <= kShown; ++it) {
            if (it != j.begin()) text += ",";
            if (j.is_object()) text += quoted(it.key()) + ":";
            text += scalar(*it);
        }
        text += j.is_array() ? "]" : "}";
    } else {
        text = scalar(j);
    }
    // The loop above can overshoot with its last element, and a small value can still print long,
    // such as fifty numbers. Both are cut to 40 bytes: 37 of text and three dots.
    if (text.size() > kShown) text = text.substr(0, kShown - 3) + "...";
    return text + " (" + kindOf(j) + ")";
}

std::string JsonReader::Joined(std::initializer_list<const char*> keys) {
    std::string out;
    for (const char* k : keys)
        out += (out.empty() ? "" : ", ") + std::string(k);
    return out;
}
