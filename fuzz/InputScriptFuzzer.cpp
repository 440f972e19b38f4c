// A fuzzed input script, parsed and, when it is accepted, played out and written back.
#include "engine/platform/InputScript.h"

#include <string>
#include <string_view>
#include <vector>

// The script's reader needs no registered layers and no assets.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> errors;
    std::optional<InputScript> script =
        InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.input", errors);
    if (!script) return 0;
    const std::string text = script->ToText();
    InputScriptPlayer player(std::move(*script));
    for (int frame = 0; frame < 100; ++frame)
        (void)player.Advance(frame);
    (void)text;
    return 0;
}
