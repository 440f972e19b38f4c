#pragma once
// Writing a whole file so that a failed write never leaves half of it: the bytes go to a new temporary file
// beside it, made under a name nobody can have planted, which is renamed over the file only once every byte
// is on disk. A pipe or a device is written into instead, once something reads it.

#include <functional>
#include <string>
#include <string_view>

/// False with `error` ("<path>: <why>") when the file cannot be written; the file is then as it was. A pipe
/// without a reader is waited for up to 5 s of real time, and not at all once `stopWaiting` says so.
[[nodiscard]] bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string& error,
                                      const std::function<bool()>& stopWaiting = {});
