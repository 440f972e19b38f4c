/*
 * Captures the log and compares whole error lines for faults in components. One registered and one
 * unregistered type show which name is printed in each case, and the second test checks the line
 * Instantiate writes when it meets a type it cannot copy.
 */
#include "engine/core/ContentError.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

namespace {

struct FaultyDoor : Component {
    // Registered with no fields, since the test needs just the type's name.
    static void Reflect(Fields&) {}
};

struct Unlisted : Component {};

// Every "<Type> on '<object>': ..." line comes from here; registered types go by their registered name,
// others by their class name.
TEST(ContentError, LinesNameTheComponentTypeItsObjectAndTheFault) {
    ComponentRegistry::Register<FaultyDoor>("FaultyDoor", "tests/engine/core");
    SceneRunner run;
    LogCapture log;
    SceneObject& object = run.scene().CreateObject("Door");
    const Component& faulty = object.AddComponent<FaultyDoor>();
    const Component& unlisted = object.AddComponent<Unlisted>();
    // The field name and the fault are joined with a space; the shorter form below takes the fault
    // alone.
    ReportContentError(faulty, "Target", "is not set; it stays shut");
    ReportContentError(unlisted, "the sound threw: no device");
    // The exact spelling of the anonymous namespace comes from the compiler's type names, in the
    // form GCC and Clang give.
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        (std::vector<std::string>{"FaultyDoor on 'Door': Target is not set; it stays shut",
                                  "(anonymous namespace)::Unlisted on 'Door': the sound threw: no device"}));
}

TEST(ContentError, InstantiateNamesAComponentItCannotCopy) {
    SceneRunner run;
    LogCapture log;
    SceneObject& object = run.scene().CreateObject("Door");
    object.AddComponent<Unlisted>();
    // The result is ignored: what matters is that the skipped component is logged and not dropped
    // silently.
    run.scene().Instantiate(object);
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        (std::vector<std::string>{"Instantiate: component (anonymous namespace)::Unlisted on 'Door' is not "
                                  "registered and was not copied"}));
}

} // namespace
