/*
 * Looks up the UI node behind a layout group; the caller's flag is set at the first failure, so a
 * lookup repeated every frame reports once but keeps returning null.
 */
#include "widgets/GroupNode.h"

#include "engine/core/Component.h"
#include "engine/core/ContentError.h"

#include <string>

UINode* GroupNode(const Component& owner, const Component* group, std::string_view field,
                  std::string_view consequence, bool& reported) {
    UINode* node = group ? group->GetSceneObject().GetUINode() : nullptr;
    if (!node && !reported) {
        reported = true;
        std::string problem = group ? "is not on a UI node; " : "is not set; ";
        problem += consequence;
        ReportContentError(owner, field, problem);
    }
    return node;
}
