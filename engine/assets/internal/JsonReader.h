#pragma once
// Internal to engine/assets (includes nlohmann/json): the one place asset JSON is parsed and its values read
// into engine types. Each fault has one wording, "expected <what>, got <value> (<kind>)" where a value is of
// the wrong kind, and every fault is collected with its file and JSON path; readers return false on a fault
// and leave `out` as it was.

#include "engine/assets/AssetLimits.h"
#include "engine/assets/AssetProblem.h"
#include "engine/core/Curve.h"
#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

struct EnumInfo;

using Json = nlohmann::ordered_json;

class JsonReader {
public:
    JsonReader(std::string file, AssetProblems& problems) : mFile(std::move(file)), mProblems(problems) {}
    /// Adds "... and N more" when more problems were found than are listed.
    ~JsonReader();
    JsonReader(const JsonReader&) = delete;
    JsonReader& operator=(const JsonReader&) = delete;

    /// The document, or nothing after a "malformed JSON: ..." problem with line and column. Comments are
    /// allowed.
    [[nodiscard]] std::optional<Json> Parse(std::string_view text);

    // Faults: the first limits::kMaxProblemsPerFile are listed, the rest only counted.
    void Error(std::string where, std::string reason);
    /// Reports "expected <expected>, got <j>" at `where`; returns false.
    bool Wrong(const std::string& where, std::string_view expected, const Json& j);
    /// Reports each key of object `j` that is not one of `keys` ("unknown key 'x'; <what> has a, b").
    void CheckKeys(const Json& j, const std::string& where, std::initializer_list<const char*> keys,
                   const char* what);
    /// True once no more problems are listed: a caller may count one with Unlisted instead of describing it.
    [[nodiscard]] bool Full() const noexcept { return mListed == limits::kMaxProblemsPerFile; }
    void Unlisted() noexcept { ++mUnlisted; }
    /// Rises with every problem, listed or not.
    [[nodiscard]] size_t ProblemCount() const noexcept { return mProblems.size() + mUnlisted; }
    [[nodiscard]] const std::string& File() const noexcept { return mFile; }

    // Values
    bool ReadBool(const Json& j, const std::string& where, bool& out);
    /// An integer that fits in 32 bits.
    bool ReadInt(const Json& j, const std::string& where, int& out);
    bool ReadFloat(const Json& j, const std::string& where, float& out,
                   std::string_view expected = "a number");
    bool ReadString(const Json& j, const std::string& where, std::string& out,
                    std::string_view expected = "a string");
    bool ReadVec2(const Json& j, const std::string& where, Vec2& out);
    bool ReadVec3(const Json& j, const std::string& where, Vec3& out,
                  std::string_view expected = "[x, y, z]");
    /// [r, g, b] or [r, g, b, a]; alpha defaults to 1.
    bool ReadRgba(const Json& j, const std::string& where, Rgba& out);
    /// One of the names of `info`.
    bool ReadEnum(const Json& j, const std::string& where, const EnumInfo& info, int& out);
    /// {"keys": [[time, value(, in, out)], ...], "pre": wrap, "post": wrap}; every bad key is reported.
    bool ReadCurve(const Json& j, const std::string& where, Curve& out);

    // JSON paths and values in messages
    [[nodiscard]] static std::string Member(const std::string& where, std::string_view key);
    [[nodiscard]] static std::string Element(const std::string& where, size_t index);
    /// The value as written, shortened, with its kind: `"fast" (a string)`.
    [[nodiscard]] static std::string Describe(const Json& j);
    /// "a, b, c".
    [[nodiscard]] static std::string Joined(std::initializer_list<const char*> keys);
    [[nodiscard]] static std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

private:
    void add(AssetProblem problem);

    std::string mFile;
    AssetProblems& mProblems;
    size_t mListed = 0;
    size_t mUnlisted = 0;
};
