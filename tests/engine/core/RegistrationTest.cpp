/*
 * Checks that the registries of components, asset loaders and animation events refuse a
 * conflicting registration with an error naming both registrants. The registries are reached
 * through static calls and keep their entries after a test ends, so the conflicts are staged with
 * types and names of the tests' own.
 */
#include "autoplay/Registration.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Fields.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

struct First : Component {
    void Ping() {}
    static void Reflect(Fields&) {}
};
struct Second : Component {
    static void Reflect(Fields&) {}
};
struct Note {};

// Runs a registration and returns the message of its RegistrationError, or empty text if nothing
// was thrown. Other exceptions pass through to the test framework.
std::string thrown(const std::function<void()>& registration) {
    try {
        registration();
    } catch (const RegistrationError& e) {
        return e.what();
    }
    return "";
}

TEST(Registration, ATakenComponentNameOrTypeIsAnErrorNamingBothAndKeepsTheFirst) {
    ComponentRegistry::Register<First>("RegFirst", "suite A");
    struct Case {
        const char* what;
        std::function<void()> registration;
    };
    // The rows clash by name alone, by type alone, and by both with only the registrant differing.
    const Case cases[] = {
        {"another type under the name", [] { ComponentRegistry::Register<Second>("RegFirst", "suite B"); }},
        {"the type under another name", [] { ComponentRegistry::Register<First>("RegOther", "suite B"); }},
        {"the same by another registrant", [] { ComponentRegistry::Register<First>("RegFirst", "suite B"); }},
    };
    for (const Case& c : cases) {
        const std::string message = thrown(c.registration);
        EXPECT_THAT(message, ::testing::HasSubstr("by suite A")) << c.what;
        EXPECT_THAT(message, ::testing::HasSubstr("by suite B")) << c.what;
    }
    // The first registration is whole: both lookups lead to it, and the refused ones left nothing behind.
    const ComponentType* type = ComponentRegistry::Find("RegFirst");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->CppType(), typeid(First));
    EXPECT_EQ(ComponentRegistry::Find(typeid(First)), type);
    // Second was refused for its name, so it must not be findable by type either; "RegOther" is
    // the mirror case.
    EXPECT_EQ(ComponentRegistry::Find(typeid(Second)), nullptr);
    EXPECT_EQ(ComponentRegistry::Find("RegOther"), nullptr);
}

TEST(Registration, ATakenLoaderOrEventIsAnErrorNamingBoth) {
    const auto loader = [](const AssetBytes&) { return std::make_shared<Note>(); };
    ResourceStore::RegisterLoader<Note>("suite A", {".note"}, loader);
    // Compared whole, including how the type's name is spelt, so renaming or moving Note changes
    // the expected text.
    EXPECT_EQ(thrown([&] { ResourceStore::RegisterLoader<Note>("suite B", {".note"}, loader); }),
              "loader for (anonymous namespace)::Note registered twice: by suite A and by suite B");

    AnimationEvents::Register<First>("suite A", "Ping", &First::Ping);
    EXPECT_EQ(
        thrown([] { AnimationEvents::Register<First>("suite B", "Ping", &First::Ping); }),
        "animation event (anonymous namespace)::First.Ping registered twice: by suite A and by suite B");
}

TEST(Registration, RegisteringTheLayersAgainIsHarmless) {
    // Counted at run time because other tests add entries to the same registry.
    const size_t before = ComponentRegistry::All().size();
    // The same registrants repeat their own entries here, which raises no error, unlike a second
    // registrant.
    EXPECT_EQ(thrown(RegisterLayers), "");
    EXPECT_EQ(ComponentRegistry::All().size(), before);
    ASSERT_NE(ComponentRegistry::Find("BaseBoss"), nullptr) << "the tests' main registered the layers";
}

} // namespace
