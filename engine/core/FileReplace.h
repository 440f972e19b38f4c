#pragma once
// Writing a whole file so that a failed write never leaves half of it: the bytes go to a temporary file
// beside it, which is renamed over the file only once every byte is on disk.

#include <string>
#include <string_view>

/// False with `error` ("<path>: <why>") when the file cannot be written; the file is then as it was.
[[nodiscard]] bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string& error);
