#pragma once
// What is wrong with an asset's data, located well enough for a designer to fix it.

#include <stdexcept>
#include <string>
#include <vector>

struct AssetProblem {
    std::string File; // relative to the assets root ("Levels/Level1.json"), or the resource path asked for
    std::string
        Where;    // JSON path inside the file ("$.children[0].components[1].fields.Speed"); empty: the file
    int Line = 0; // 1-based; 0 when unknown
    int Column = 0;
    std::string Reason;
    /// Only says that a referenced asset failed, whose own problems are reported in its file.
    bool FollowOn = false;

    /// "Levels/Level1.json:3:14: error: $.children[0]: reason", the form editors and CI logs link; the line
    /// and column, or the JSON path, are left out when unknown. The one place that form is made.
    [[nodiscard]] std::string ToString() const;
    friend bool operator==(const AssetProblem&, const AssetProblem&) = default;
};

using AssetProblems = std::vector<AssetProblem>;

/// Thrown by ResourceStore::Load when an asset cannot be had; what() lists every problem, one a line.
class AssetError : public std::runtime_error {
public:
    explicit AssetError(AssetProblems problems);
    [[nodiscard]] const AssetProblems& Problems() const noexcept { return mProblems; }

private:
    AssetProblems mProblems;
};

/// Every problem, one a line.
[[nodiscard]] std::string ToString(const AssetProblems& problems);
/// {"root", "errors", "problems": [{"file", "line", "column", "path", "message", "text"}]}: the same problems
/// for tools; "text" is the line ToString gives, 0 stands for an unknown line or column.
[[nodiscard]] std::string ToJson(const AssetProblems& problems, const std::string& root);
