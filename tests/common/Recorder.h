/*
 * Turns callbacks into lines of the form "tag:event" through Note, so a test can check the order
 * of calls across several objects that write to one Journal.
 */
#pragma once
// A component that appends every lifecycle callback it receives to a shared journal.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <string>
#include <vector>

using Journal = std::vector<std::string>;

class Recorder : public Component {
public:
    Recorder() = default;
    Recorder(Journal* out, std::string tag) : Out(out), Tag(std::move(tag)) {}

    // Not owned: the journal must outlive the component, since OnDestroy still writes to it. While
    // null, nothing is recorded.
    Journal* Out = nullptr;
    std::string Tag;
    bool ThrowInUpdate = false;

    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void Start() override { Note("start"); }
    void Update() override {
        Note("update");
        // Thrown after the note, so the journal still shows the update that failed.
        if (ThrowInUpdate) throw std::runtime_error("boom");
    }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnTriggerBegin(Node& other) override { Note("trigger:" + other.Name()); }
    void OnCollisionBegin(Node& other) override { Note("collision:" + other.Name()); }

    static void Reflect(Fields& f) { f.Add("Tag", &Recorder::Tag); }

private:
    void Note(const std::string& what) {
        // Tag "a" gives "a:update"; with an empty tag the object's name takes its place.
        if (Out) Out->push_back((Tag.empty() ? GetSceneObject().Name() : Tag) + ":" + what);
    }
};

/// Registers Recorder; the tests' main does, before any test.
void RegisterTestRecorder();
