#include "engine/core/ContentError.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

void ReportContentError(const Component& component, std::string_view field, std::string_view problem) {
    std::string line = component.TypeName();
    line += " on '";
    line += component.GetSceneObject().Name();
    line += "': ";
    line += field;
    line += ' ';
    line += problem;
    Log::Error(line);
}
