#pragma once

#include "foundation/lube/Surface.h"
#include "foundation/lube/Value.h"
#include "foundation/lube/ValueEditorListener.h"
#include "foundation/lube/ValueListener.h"

#include "foundation/core/Editor.h"
#include "foundation/core/Empty.h"
#include "foundation/core/Notification.h"
#include "foundation/core/Notifier.h"
#include "foundation/core/Ref.h"

namespace lube
{

/** The base of every value editor: a component that attaches to one lube::Value, follows it as its
    listener, writes the user's edits back into it on commit only, and tells its own listeners when an
    edit gesture ended. While attached it holds one reference to the value and listens to it, at no other
    time. A change of the value's type attaches again only when the editor still accepts the value.
    Message thread only (an edited value is changed on the message thread). */
class ValueEditor : public core::Editor<Value, ValueListener, core::Empty>, public virtual Surface
{
public:
    /** Edits nothing. Message thread only. */
    ValueEditor() = default;

    /** Stops listening to the value and releases it; clearWidget is not called. Message thread only. */
    ~ValueEditor() override;

    /** Attaches again through a copy of the reference, so a value of a type the editor no longer accepts
        is let go. Message thread only. */
    void valueTypeChanged (const Value* value) override;

    /** Lets go of the value edited so far (clearWidget), then attaches the given one when it is not empty
        and canEdit accepts it: keeps it, listens to it, calls showValue and answers true. Message thread
        only. */
    bool edit (const core::Ref<Value>& value) override;

    /** Whether the editor can edit the value; false in the base. Message thread only. */
    virtual bool canEdit (const Value* value) const;
    /** Called right after a value was attached; nothing in the base. Message thread only. */
    virtual void showValue() {}
    /** Called right after the value was let go; nothing in the base. Message thread only. */
    virtual void clearWidget() {}
    /** Gives the editor the keyboard focus; nothing in the base. Message thread only. */
    virtual void focusEditor() {}

    /** The edited value, or the shared undefined value while none is attached. Message thread only. */
    const Value& getValue() const noexcept;
    /** The reference to the edited value; empty while none is attached. Message thread only. */
    const core::Ref<Value>& getEditedValue() const noexcept { return editedValue; }
    /** Whether a value is attached. Message thread only. */
    bool hasValue() const noexcept { return editedValue != nullptr; }

    /** Tells the listeners valueEditingDone while a value is attached; nothing otherwise. Message thread
        only. */
    void notifyEditingDone();

    /** Registers or unregisters a listener of ended edits (core::Notifier rules). Message thread only. */
    void addEditorListener (ValueEditorListener* listener) { editorListeners.addListener (listener); }
    void removeEditorListener (ValueEditorListener* listener) { editorListeners.removeListener (listener); }

private:
    core::Ref<Value> editedValue;
    core::Notifier<ValueEditor, ValueEditorListener> editorListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueEditor)
};

} // namespace lube
