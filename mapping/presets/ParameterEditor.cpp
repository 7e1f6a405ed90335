/*
 * Binds the private listener list to parameterChanged, so a derived widget reports an edit with
 * one call.
 */
#include "mapping/presets/ParameterEditor.h"

#include "foundation/core/NullaryNotification.h"

namespace mapping
{

void ParameterEditor::notifyParameterChanged()
{
    listeners.notify (this, core::NullaryNotification<ParameterEditor, ParameterEditorListener,
                                                      &ParameterEditorListener::parameterChanged>());
}

} // namespace mapping
