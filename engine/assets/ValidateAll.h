#pragma once
// The check behind the executable's --check: every template and asset under an assets root, loaded once.

#include "engine/assets/AssetProblem.h"
#include "engine/assets/ResourceStore.h"

#include <filesystem>

/// Loads every file under `root` that a registered loader reads, each as every type that reads it, into a
/// scratch scene's store, and returns every problem found, each once, in file order. Empty: all is well.
/// An empty `root` means the default root (ResourceStore::DefaultRoot). A folder that cannot be read is a
/// problem of its own; `readDirectory`, when set, replaces the file system's folder listing.
[[nodiscard]] AssetProblems ValidateAll(const std::filesystem::path& root,
                                        const ResourceStore::DirectoryReader& readDirectory = {});
