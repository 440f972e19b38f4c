/*
 * Keeps one process-wide entry that Register fills and the other calls read. The registrant's name
 * doubles as the mark that the entry is taken, so it has to be non-empty.
 */
#include "framework/LevelCatalog.h"

#include "engine/core/RegistrationError.h"

#include <string>
#include <utility>

namespace {
struct Entry {
    std::string Registrant;
    LevelCatalog::CountLevels Count;
    LevelCatalog::StartLevel Start;
};

Entry& registered() {
    static Entry r;
    return r;
}
} // namespace

void LevelCatalog::Register(std::string_view registrant, CountLevels count, StartLevel start) {
    Entry& r = registered();
    // Tested before the taken check, which would otherwise throw on a repeat; the callbacks stored
    // first stay.
    if (r.Registrant == registrant) return; // the same registration again
    if (!r.Registrant.empty())
        throw RegistrationError("levels registered twice: by " + r.Registrant + " and by " +
                                std::string(registrant));
    r = {std::string(registrant), std::move(count), std::move(start)};
}

bool LevelCatalog::Registered() {
    return !registered().Registrant.empty();
}

int LevelCatalog::Count(Scene& scene) {
    const Entry& r = registered();
    // Calling an empty std::function would throw, so no registration reads as 0 levels.
    return r.Count ? r.Count(scene) : 0;
}

bool LevelCatalog::Start(Scene& scene, int level) {
    const Entry& r = registered();
    return r.Start && r.Start(scene, level);
}
