#pragma once

#include <juce_core/juce_core.h>

namespace lube
{

class ValueEditor;

/** Hears that an edit gesture of a value editor ended. Called synchronously on the message thread. */
class ValueEditorListener
{
public:
    /** Destroys the listener; it must have left every editor it listens to. */
    virtual ~ValueEditorListener() = default;

    /** The user ended an edit (Return, Escape, focus loss or a choice). Message thread only. */
    virtual void valueEditingDone (const ValueEditor* editor) = 0;

private:
    JUCE_LEAK_DETECTOR (ValueEditorListener)
};

} // namespace lube
