#pragma once
// The check behind the executable's --check: every template and asset under an assets root, loaded once.

#include "engine/assets/AssetProblem.h"

#include <filesystem>

/// Loads every file under `root` that a registered loader reads, each as every type that reads it, into a
/// scratch scene's store, and returns every problem found, each once, in file order. Empty: all is well.
/// An empty `root` means the default root (ResourceStore::DefaultRoot).
[[nodiscard]] AssetProblems ValidateAll(const std::filesystem::path& root);
