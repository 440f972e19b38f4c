/*
 * Ties the fixture types to the engine: Reflect names Probe's fields, RegisterAssetProbes makes
 * the components and the .txt loader known, and Watcher writes what it sees at creation to the
 * scene's TestJournal. Registration has to come before a template or note that uses these types is
 * loaded.
 */
#include "tests/engine/assets/AssetFixtures.h"

#include "engine/core/Scene.h"

// Templates set a field by the name given here, so a new Probe member needs its own line.
void Probe::Reflect(Fields& f) {
    f.Add("Flag", &Probe::Flag);
    f.Add("Count", &Probe::Count);
    f.Add("Speed", &Probe::Speed);
    f.Add("Label", &Probe::Label);
    f.Add("Size", &Probe::Size);
    f.Add("Offset", &Probe::Offset);
    f.Add("Tint", &Probe::Tint);
    f.Add("Feeling", &Probe::Feeling);
    f.Add("Ramp", &Probe::Ramp);
    f.Add("Target", &Probe::Target);
    f.Add("Panel", &Probe::Panel);
    f.Add("Holder", &Probe::Holder);
    f.Add("Buddy", &Probe::Buddy);
    f.Add("Note", &Probe::Note);
    f.Add("Spawn", &Probe::Spawn);
    f.Add("Steps", &Probe::Steps);
    f.Add("Route", &Probe::Route);
    f.Add("Friends", &Probe::Friends);
    f.Add("Notes", &Probe::Notes);
    f.Add("Moods", &Probe::Moods);
}

void Watcher::OnCreate() {
    // Null if the handle leads to no Probe; the line then ends in "nothing". Otherwise it reads
    // like "A sees B Count=3".
    Probe* watched = Watched.Get();
    GetScene().Service<TestJournal>().Lines.push_back(
        GetSceneObject().Name() + " sees " +
        (watched ? watched->GetSceneObject().Name() + " Count=" + std::to_string(watched->Count)
                 : "nothing"));
}

void RegisterAssetProbes() {
    constexpr const char* kRegistrant = "tests/assets";
    ComponentRegistry::Register<Probe>("Probe", kRegistrant);
    ComponentRegistry::Register<Watcher>("Watcher", kRegistrant);
    ComponentRegistry::Register<AbstractPart>("AbstractPart", kRegistrant);
    ComponentRegistry::Register<Fragile>("Fragile", kRegistrant);
    ResourceStore::RegisterLoader<const TextNote>(
        kRegistrant, {".txt"}, [](const AssetBytes& bytes) -> std::shared_ptr<const TextNote> {
            // Gives tests a load that fails on demand: the reason goes through Fail, and the null
            // result means no asset.
            if (bytes.Text().starts_with("BAD")) {
                bytes.Fail("a note must not start with BAD");
                return nullptr;
            }
            return std::make_shared<const TextNote>(TextNote{std::string(bytes.Text())});
        });
}

std::filesystem::path FixtureRoot() {
    // Built from this source file's path at compile time, so the fixtures are read from the source
    // tree, which must still be there when the tests run.
    return std::filesystem::path(__FILE__).parent_path() / "fixtures";
}
