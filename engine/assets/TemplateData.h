#pragma once
// The pre-parsed form of an object template: every name, type, value and reference resolved at load, so
// instantiating only creates objects and stores values. Private to engine/assets.

#include "engine/assets/AssetProblem.h"
#include "engine/core/Curve.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class ComponentType;
struct FieldInfo;

/// A node of the same template, by index.
struct TemplateNodeRef {
    uint32_t Node = 0;
};
/// A component of the same template: its node and its place among that node's components.
struct TemplateComponentRef {
    uint32_t Node = 0;
    uint32_t Index = 0;
};

struct TemplateValue;
using TemplateList = std::vector<TemplateValue>;

/// One field value. Enums are held as their integer; std::monostate is an empty reference or asset.
struct TemplateValue {
    std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Rgba, Curve, TemplateNodeRef,
                 TemplateComponentRef, std::shared_ptr<void>, TemplateList>
        Value;
};

struct TemplateField {
    const FieldInfo* Field = nullptr;
    TemplateValue Value;
};

struct TemplateComponent {
    const ComponentType* Type = nullptr;
    bool Enabled = true;
    std::vector<TemplateField> Fields; // only those the template sets; the rest keep their defaults
};

struct TemplateNode {
    std::string Name;
    bool Active = true;
    bool Ui = false;
    Vec3 Position;
    Quat Rotation{1, 0, 0, 0};
    Vec3 Scale{1, 1, 1};
    // UI nodes
    Vec2 AnchorMin{0.5f, 0.5f};
    Vec2 AnchorMax{0.5f, 0.5f};
    Vec2 Pivot{0.5f, 0.5f};
    Vec2 SizeDelta{100.0f, 100.0f};
    Vec2 AnchoredPosition;

    std::vector<uint32_t> Children;
    std::vector<TemplateComponent> Components;
    uint32_t FirstComponent = 0; // place of its first component in an instance's component list
};

struct TemplateData {
    std::string Path;
    std::vector<TemplateNode> Nodes; // [0] is the root; a parent comes before its children
    uint32_t ComponentCount = 0;
    AssetProblems Unset; // required fields its own components leave empty
};
