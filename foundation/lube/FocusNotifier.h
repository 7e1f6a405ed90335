#pragma once

#include "foundation/lube/FocusListener.h"

#include "foundation/core/Notification.h"
#include "foundation/core/Notifier.h"
#include "foundation/core/RefCounted.h"

namespace lube
{

/** A reference-counted source of focus notifications, registered by name with the
    lube::FocusNotifierRegistry so that listeners can subscribe before it exists. Message thread only. */
class FocusNotifier : public core::RefCounted
{
public:
    /** No listeners. Message thread only. */
    FocusNotifier() = default;

    /** Registers or unregisters a listener (core::Notifier rules). Message thread only. */
    void addListener (FocusListener* listener) { listeners.addListener (listener); }
    void removeListener (FocusListener* listener) { listeners.removeListener (listener); }
    /** Whether the listener is registered. Message thread only. */
    bool hasListener (const FocusListener* listener) const { return listeners.hasListener (listener); }

    /** Tells every listener focusGained / focusLost, in list order. Message thread only. */
    void notifyFocusGained();
    void notifyFocusLost();

private:
    core::Notifier<FocusNotifier, FocusListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FocusNotifier)
};

} // namespace lube
