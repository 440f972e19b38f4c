/*
 * Checks how reflected handle fields accept, store and clear object references through type-erased
 * field descriptions. One holder exposes handles of four target types, and a table pairs a field
 * with a candidate object and the expected verdict. Each row runs the same cycle on the shared
 * holder: ask, set, read back, clear.
 */
#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/core/UINode.h"

#include <gtest/gtest.h>

namespace {

struct RefBase : Component {};
struct RefDerived : RefBase {};
struct RefOther : Component {};

struct RefHolder : Component {
    Handle<Node> AnyNode;
    Handle<UINode> UiNode;
    Handle<SceneObject> Object;
    Handle<RefBase> Part;
    static void Reflect(Fields& f) {
        f.Add("AnyNode", &RefHolder::AnyNode);
        f.Add("UiNode", &RefHolder::UiNode);
        f.Add("Object", &RefHolder::Object);
        f.Add("Part", &RefHolder::Part);
    }
};

} // namespace

TEST(Fields, ReferenceFieldsSetAndReadPlainObjectsOfTheirTargetClassOnly) {
    Scene scene;
    SceneObject& plain = scene.CreateObject("Plain");
    SceneObject& ui = scene.CreateUIObject("Ui");
    RefHolder holder;
    auto& derived = plain.AddComponent<RefDerived>();
    auto& other = plain.AddComponent<RefOther>();
    Fields f;
    RefHolder::Reflect(f);
    // Finds a field by its reflected name. An unknown name throws, so a misspelt table row fails
    // instead of testing another field.
    auto field = [&](const char* name) -> const FieldInfo& {
        for (const FieldInfo& info : f.List())
            if (info.Name == name) return info;
        throw std::logic_error(name);
    };
    struct Case {
        const char* Field;
        // Held as the common base, so the verdict has to come from the object's runtime class.
        Object* Given;
        bool Accepted;
    };
    const Case cases[] = {
        {"AnyNode", &plain.GetNode(), true},
        {"AnyNode", &ui.GetNode(), true},
        {"AnyNode", &plain, false},
        {"UiNode", &ui.GetNode(), true},
        {"UiNode", &plain.GetNode(), false},
        {"Object", &plain, true},
        {"Object", &plain.GetNode(), false},
        {"Part", &derived, true},
        {"Part", &other, false},
    };
    for (const Case& c : cases) {
        const FieldInfo& info = field(c.Field);
        void* slot = info.Access(holder);
        SCOPED_TRACE(std::string(c.Field) + " given object " + std::to_string(c.Given->SlotIndex()));
        EXPECT_EQ(info.Type->AcceptsRef(*c.Given), c.Accepted);
        // Set even when the object was refused: a plain node given to UiNode must read back as
        // null.
        info.Type->SetRef(slot, c.Given);
        EXPECT_EQ(info.Type->GetRef(slot), c.Accepted ? c.Given : nullptr) << "a misfit empties the handle";
        // Also leaves the slot empty for the next row that uses the same field.
        info.Type->SetRef(slot, nullptr);
        EXPECT_EQ(info.Type->GetRef(slot), nullptr);
    }
}
