#pragma once
// Test-only asset type and components for the template tests, and the fixture root.

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Fields.h"
#include "engine/core/UINode.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

/// A text file as an asset (".txt"); a file starting with "BAD" fails to load.
struct TextNote {
    std::string Text;
};

/// Lines written by fixture components, kept per scene.
struct TestJournal : SceneService {
    std::vector<std::string> Lines;
};

enum class Mood { Calm, Angry, Sleepy };
GAME_ENUM_NAMES(Mood, {"Calm", 0}, {"Angry", 1}, {"Sleepy", 2})

/// A field of every kind a template can set.
class Probe : public Component {
public:
    bool Flag = false;
    int Count = 0;
    float Speed = 0.0f;
    std::string Label;
    Vec2 Size;
    Vec3 Offset;
    Rgba Tint;
    Mood Feeling = Mood::Calm;
    Curve Ramp;
    Handle<Node> Target;
    Handle<UINode> Panel;
    Handle<SceneObject> Holder;
    Handle<Probe> Buddy;
    std::shared_ptr<const TextNote> Note;
    std::shared_ptr<ObjectTemplate> Spawn;
    std::vector<int> Steps;
    std::vector<Handle<Node>> Route;
    std::vector<Handle<Probe>> Friends;
    std::vector<std::shared_ptr<const TextNote>> Notes;
    std::vector<Mood> Moods;

    static void Reflect(Fields& f);
};

/// Journals, from its creation callback, what it sees of the Probe it watches.
class Watcher : public Component {
public:
    Handle<Probe> Watched;
    void OnCreate() override;
    static void Reflect(Fields& f) { f.Add("Watched", &Watcher::Watched); }
};

/// A component that cannot be built: its constructor throws.
class Fragile : public Component {
public:
    Fragile() { throw std::runtime_error("Fragile cannot be built"); }
    static void Reflect(Fields&) {}
};

/// A component type that templates cannot add.
class AbstractPart : public Component {
public:
    virtual void Act() = 0;
    static void Reflect(Fields&) {}
};

/// tests/engine/assets/fixtures.
[[nodiscard]] std::filesystem::path FixtureRoot();

/// Registers the probe components and the .txt note loader; every test of the suite calls it first (again
/// is harmless).
void RegisterAssetProbes();
