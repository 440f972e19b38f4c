#pragma once
// Takes changed asset files into a running scene: checks each change as --check would (the file and every
// file that refers to it), then reloads what passed in place; what failed keeps its last good version and
// its problems until a later change fixes it.

#include "engine/assets/AssetProblem.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

class ResourceStore;

class AssetReloader {
public:
    struct Outcome {
        std::vector<std::string> Reloaded;  ///< files loaded again, the changed ones first
        std::vector<std::string> Templates; ///< resource paths of the object templates among them
        std::vector<std::string> Rejected;  ///< changed files whose check failed
    };

    explicit AssetReloader(ResourceStore& store) : mStore(store) {}

    /// `changed`: files relative to the store's root. Files no loader reads are ignored.
    Outcome Apply(const std::vector<std::string>& changed);
    /// Every problem still standing, one a line, as --check prints them; empty when all is well.
    [[nodiscard]] std::string Problems() const;

private:
    ResourceStore& mStore;
    std::map<std::string, AssetProblems> mBroken; // by the changed file that brought them
};
