#pragma once
// A fresh folder under the system's temporary directory, removed with everything in it when this dies.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class TempFolder {
public:
    /// Named `<prefix>-<process id>-<count>`, so that tests running side by side never share one.
    explicit TempFolder(std::string_view prefix = "test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Root() const noexcept { return mRoot; }
    /// The path of `relative` inside the folder, as options and loaders take it.
    [[nodiscard]] std::string File(const std::string& relative) const;
    /// Writes the file, making its folders; returns its path.
    std::string Write(const std::string& relative, std::string_view text) const;
    std::string Write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const;

private:
    std::filesystem::path mRoot;
};
