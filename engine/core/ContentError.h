#pragma once
// Content errors found at run time: one error line naming the component, its object and what is at fault.

#include <string>
#include <string_view>

class Component;
class Node;

/// "<Type> on '<object>'": how every error line names a component.
[[nodiscard]] std::string ContentSubject(const Component& component);
/// Logs "<Type> on '<object>': <field> <problem>", e.g. "Controller on 'Level1': Cam is not set; it stops".
void ReportContentError(const Component& component, std::string_view field, std::string_view problem);
/// Logs "<Type> on '<object>': <message>", for a fault that is not one field's.
void ReportContentError(const Component& component, std::string_view message);
/// True, after an error naming `field`, when `destination` is `example` or inside it: a copy put there would
/// be inside the example, and every later copy would copy the earlier ones along.
[[nodiscard]] bool RefuseCopyInto(const Component& component, std::string_view field, const Node& example,
                                  const Node& destination);
