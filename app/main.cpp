// The game executable: the command line, then the app loop until the run ends.

#include "engine/platform/App.h"

#include <cstdio>
#include <utility>

namespace {

// The layers above the platform plug their services in here: scene templates, asset validation, the renderer.
AppHooks makeHooks() {
    return {};
}

} // namespace

int main(int argc, char** argv) {
    AppOptionsResult parsed = ParseAppOptions(argc, argv);
    if (!parsed.Options) {
        std::fprintf(parsed.ExitCode ? stderr : stdout, "%s\n", parsed.Message.c_str());
        return parsed.ExitCode;
    }
    AppOptions options = std::move(*parsed.Options);
    if (options.AssetsDir.empty()) options.AssetsDir = GAME_ASSETS_DIR;
    App app(std::move(options), makeHooks());
    return app.Run();
}
