#include "tests/common/GlTestContext.h"

#include <dlfcn.h>

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace {

// Mesa unloads its driver at exit, before the leak check runs, so the driver's own leaks would show up
// without a module name and escape tools/lsan.supp. Keeping the driver mapped lets them be matched.
void pinGlDriver() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const std::size_t path = line.find('/');
        if (path != std::string::npos && line.find("_dri.so", path) != std::string::npos) {
            dlopen(line.c_str() + path, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        }
    }
}

} // namespace

std::unique_ptr<GlTestContext> GlTestContext::Open(std::string& error, bool preferGles) {
    // Tests never need a display: use the offscreen driver unless the caller picked one.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowSettings settings;
    settings.Headless = true;
    settings.PreferGles = preferGles;
    auto context = std::unique_ptr<GlTestContext>(new GlTestContext());
    context->mWindow = Window::Create(settings, error);
    if (!context->mWindow) {
        return nullptr;
    }
    pinGlDriver();
    context->mBackend = GlRenderBackend::Create(error);
    if (!context->mBackend) {
        return nullptr;
    }
    return context;
}

bool GlTestContext::Required() {
    const char* require = std::getenv("GAME_REQUIRE_GL");
    return require != nullptr && std::string_view(require) == "1";
}
