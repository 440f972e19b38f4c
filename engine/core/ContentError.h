#pragma once
// Content errors found at run time: one error line naming the component, its object and the field at fault.

#include <string_view>

class Component;

/// Logs "<Type> on '<object>': <field> <problem>", e.g. "Controller on 'Level1': Cam is not set; it stops".
void ReportContentError(const Component& component, std::string_view field, std::string_view problem);
