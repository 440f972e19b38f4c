#pragma once
// The check behind the executable's --check: every template and asset under an assets root, loaded once;
// and the same check of a few changed files, for the running game's asset watcher.

#include "engine/assets/AssetProblem.h"
#include "engine/assets/ResourceStore.h"

#include <filesystem>
#include <string>
#include <vector>

/// Loads every file under `root` that a registered loader reads, each as every type that reads it, into a
/// scratch scene's store, and returns every problem found, each once, in file order. Empty: all is well.
/// An empty `root` means the default root (ResourceStore::DefaultRoot). A folder that cannot be read is a
/// problem of its own; `readDirectory`, when set, replaces the file system's folder listing. A problem found
/// by JSON path gets the line and column where that path starts in its file.
[[nodiscard]] AssetProblems ValidateAll(const std::filesystem::path& root,
                                        const ResourceStore::DirectoryReader& readDirectory = {});

/// The files a change touches: `changed` (relative to `root`) and every asset file that refers to one of
/// them by resource path, directly or through others, nearest first. A file that no longer exists stays in
/// the list (its includers are what matter then).
[[nodiscard]] std::vector<std::string> FilesAffectedBy(const std::filesystem::path& root,
                                                       const std::vector<std::string>& changed);

/// The check of ValidateAll for `files` alone (relative to `root`); a file no loader reads, or one that is
/// gone, is skipped: its includers report what its absence breaks.
[[nodiscard]] AssetProblems ValidateFiles(const std::filesystem::path& root,
                                          const std::vector<std::string>& files);
