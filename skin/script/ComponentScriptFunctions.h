#pragma once

#include <v8.h>

namespace maquillage::component_functions
{

/** The global script functions that act on components by id: style classes, tree edits, scrolling,
    visibility, widget methods, the layout solver's flags, switch cases, modal state, the mouse, the keys
    and the Touch Bar. Each converts its arguments and hands the work to the GUI action manager or the
    layout manager: changes are posted to the message thread, queries answered from it. Script thread. */
using Call = v8::FunctionCallbackInfo<v8::Value>;

void hasClass (const Call& call);
void addClass (const Call& call);
void removeClass (const Call& call);
void modifyClasses (const Call& call);
void editStyleClass (const Call& call);
void appendChild (const Call& call);
void removeChild (const Call& call);
void removeAllChildren (const Call& call);
void moveComponent (const Call& call);
void scrollComponentTo (const Call& call);
void switchCase (const Call& call);
void updateLayout (const Call& call);
void updateWholeLayout (const Call& call);
void preventLayoutUpdate (const Call& call);
void preventComponentMotion (const Call& call);
void isModalComponentPresent (const Call& call);
void exitModalState (const Call& call);
void isMouseOver (const Call& call);
void isCopyModifierKeyDown (const Call& call);
void invokeMethod (const Call& call);
void invokeMethodSync (const Call& call);
void setTemplateArgument (const Call& call);
void setActiveTouchbar (const Call& call);
void getActiveTouchbar (const Call& call);
void setComponentsVisibility (const Call& call);
void setComponentsActive (const Call& call);

} // namespace maquillage::component_functions
