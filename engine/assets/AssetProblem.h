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

    /// "Levels/Level1.json:3:14: $.children[0]: reason", leaving out the parts that are unknown.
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
