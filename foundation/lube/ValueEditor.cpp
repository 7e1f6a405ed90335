/*
 * Moves an editor from one value to the next: the old value loses its listener and reference
 * before the new one is tested, so a refused value leaves the editor empty.
 */
#include "foundation/lube/ValueEditor.h"

#include "foundation/core/NullaryNotification.h"

namespace lube
{

ValueEditor::~ValueEditor()
{
    if (editedValue != nullptr)
        editedValue->removeValueListener (this);
}

void ValueEditor::valueTypeChanged (const Value*)
{
    // edit releases the held reference first: keep the value alive meanwhile.
    const auto again = editedValue;
    edit (again);
}

bool ValueEditor::edit (const core::Ref<Value>& newValue)
{
    // The argument may refer to editedValue itself, as getEditedValue hands out; without this
    // copy, the reset below would empty it too.
    const auto offered = newValue;

    if (editedValue != nullptr)
    {
        // Stop listening while the reference still keeps the value alive.
        editedValue->removeValueListener (this);
        editedValue = nullptr;
        clearWidget();
    }

    if (offered == nullptr || !canEdit (offered.get()))
        return false;

    editedValue = offered;
    // Listening starts before showValue, so the hook runs with the editor fully attached.
    editedValue->addValueListener (this);
    showValue();
    return true;
}

bool ValueEditor::canEdit (const Value*) const
{
    return false;
}

const Value& ValueEditor::getValue() const noexcept
{
    return editedValue != nullptr ? *editedValue : Value::getUndefinedValue();
}

void ValueEditor::notifyEditingDone()
{
    if (editedValue == nullptr)
        return;

    using Done =
        core::NullaryNotification<ValueEditor, ValueEditorListener, &ValueEditorListener::valueEditingDone>;
    editorListeners.notify (this, Done());
}

} // namespace lube
