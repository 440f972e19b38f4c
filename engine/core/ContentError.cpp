/*
 * Builds error lines from a component's type name and its object's name and sends them to
 * Log::Error; the overload with a field joins field and problem with a space, then calls the
 * message overload, so both share one prefix.
 */
#include "engine/core/ContentError.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

std::string ContentSubject(const Component& component) {
    std::string subject = component.TypeName();
    subject += " on '";
    subject += component.GetSceneObject().Name();
    subject += '\'';
    return subject;
}

void ReportContentError(const Component& component, std::string_view field, std::string_view problem) {
    std::string message(field);
    message += ' ';
    message += problem;
    ReportContentError(component, message);
}

void ReportContentError(const Component& component, std::string_view message) {
    std::string line = ContentSubject(component);
    line += ": ";
    line += message;
    Log::Error(line);
}

bool RefuseCopyInto(const Component& component, std::string_view field, const Node& example,
                    const Node& destination) {
    if (!destination.IsChildOf(example)) return false;
    // For example 'Row' and destination 'Cell' within it, the text starts "copies 'Row' under
    // 'Cell', which is inside it"; the caller must skip the copy on true.
    std::string problem = "copies '" + example.Name() + "' under ";
    problem +=
        &destination == &example ? std::string("itself") : "'" + destination.Name() + "', which is inside it";
    problem += "; nothing is copied (each copy would hold another without end)";
    ReportContentError(component, field, problem);
    return true;
}
