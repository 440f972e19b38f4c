/*
 * Builds each error line in two steps, first the subject and then the message, and logs it with a
 * single Log::Error call. The field form only joins its two parts with a space and hands over to
 * the message form.
 */
#include "engine/core/ContentError.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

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
