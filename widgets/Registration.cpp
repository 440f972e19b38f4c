/*
 * Registers the kit's widget components with the engine's ComponentRegistry, each under a name
 * equal to its class name. Nothing is registered by static objects here; it happens when
 * RegisterKitWidgets is called. A new widget needs its header included above and its own line in
 * that function.
 */
#include "widgets/Registration.h"

#include "engine/core/Fields.h"
#include "widgets/AutoScroll.h"
#include "widgets/CircleChoose.h"
#include "widgets/CircleScroll.h"
#include "widgets/CircleScroll2.h"
#include "widgets/ClickListener.h"
#include "widgets/DropDownListener.h"
#include "widgets/GuideClick.h"
#include "widgets/HorizontalGridList.h"
#include "widgets/HorizontalSizeAdjust.h"
#include "widgets/LineLists.h"
#include "widgets/NewBehaviourScript.h"
#include "widgets/OutlineListener.h"
#include "widgets/PointerListeners.h"
#include "widgets/ProccessBar.h"
#include "widgets/ResizeTextContent.h"
#include "widgets/SliderListener.h"
#include "widgets/ToggleListener.h"
#include "widgets/UpdateComponent.h"
#include "widgets/VerticalGridList.h"
#include "widgets/VerticalGridListWithDesc.h"

namespace {
// Shared by all the registrations below, so they cannot differ in the registrant they give.
constexpr const char* kRegistrant = "kit/widgets";
} // namespace

void RegisterKitWidgets() {
    // The name is a plain string that the compiler does not compare with the type, so renaming a
    // class leaves its registered name as it was until the string is edited too.
    ComponentRegistry::Register<ClickListener>("ClickListener", kRegistrant);
    ComponentRegistry::Register<OutlineListener>("OutlineListener", kRegistrant);
    ComponentRegistry::Register<GuideClick>("GuideClick", kRegistrant);
    // This listener and the next two share one header, PointerListeners.h.
    ComponentRegistry::Register<DragListener>("DragListener", kRegistrant);
    ComponentRegistry::Register<PointerDownListener>("PointerDownListener", kRegistrant);
    ComponentRegistry::Register<PointerUpListener>("PointerUpListener", kRegistrant);
    ComponentRegistry::Register<SliderListener>("SliderListener", kRegistrant);
    ComponentRegistry::Register<ToggleListener>("ToggleListener", kRegistrant);
    ComponentRegistry::Register<UpdateComponent>("UpdateComponent", kRegistrant);
    ComponentRegistry::Register<DropDownListener>("DropDownListener", kRegistrant);
    ComponentRegistry::Register<NewDropDownItem>("NewDropDownItem", kRegistrant);
    ComponentRegistry::Register<ProccessBar>("ProccessBar", kRegistrant);
    ComponentRegistry::Register<ResizeTextContent>("ResizeTextContent", kRegistrant);
    ComponentRegistry::Register<HorizontalSizeAdjust>("HorizontalSizeAdjust", kRegistrant);
    ComponentRegistry::Register<AutoScroll>("AutoScroll", kRegistrant);
    ComponentRegistry::Register<CircleScroll>("CircleScroll", kRegistrant);
    ComponentRegistry::Register<CircleScroll2>("CircleScroll2", kRegistrant);
    ComponentRegistry::Register<CircleChoose>("CircleChoose", kRegistrant);
    // Only the two concrete lists are registered. Their base LineList has pure virtual functions
    // and a protected constructor that needs an axis, so it cannot be created by itself.
    ComponentRegistry::Register<VerticalList>("VerticalList", kRegistrant);
    ComponentRegistry::Register<HorizontalList>("HorizontalList", kRegistrant);
    ComponentRegistry::Register<VerticalGridList>("VerticalGridList", kRegistrant);
    ComponentRegistry::Register<HorizontalGridList>("HorizontalGridList", kRegistrant);
    ComponentRegistry::Register<VerticalGridListWithDesc>("VerticalGridListWithDesc", kRegistrant);
    // The demo component is registered alongside the widgets it uses.
    ComponentRegistry::Register<NewBehaviourScript>("NewBehaviourScript", kRegistrant);
}
