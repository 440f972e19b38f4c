#pragma once
// The container of a widget that names it by its layout group: the group's UI node.

#include <string_view>

class Component;
class UINode;

/// The UI node of `group` (the value of the owner's field `field`), or null. The first time it is null the
/// owner reports it, "is not set" or "is not on a UI node", followed by `consequence`.
UINode* GroupNode(const Component& owner, const Component* group, std::string_view field,
                  std::string_view consequence, bool& reported);
