#pragma once

#include <juce_core/juce_core.h>

namespace lube
{

class FocusNotifier;

/** Hears that whatever a focus notifier stands for gained or lost the keyboard focus. Message thread. */
class FocusListener
{
public:
    /** Destroys the listener; it must have left every notifier it listens to. */
    virtual ~FocusListener() = default;

    /** The focus arrived. Message thread only. */
    virtual void focusGained (const FocusNotifier* notifier) = 0;
    /** The focus went. Message thread only. */
    virtual void focusLost (const FocusNotifier* notifier) = 0;

private:
    JUCE_LEAK_DETECTOR (FocusListener)
};

} // namespace lube
