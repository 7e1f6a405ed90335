#pragma once

#include "foundation/lube/FocusNotifier.h"

#include "foundation/core/Ref.h"

#include <juce_core/juce_core.h>

#include <deque>
#include <map>
#include <vector>

namespace lube
{

/** The registry of the named focus notifiers of the typed-object library's editors: listeners subscribe
    to a name and are attached to whichever notifier is, or later will be, registered under it. It holds
    one reference to each registered notifier and owns no listener. The program creates one, empty, before
    the control centre and deletes it at shut-down. Message thread only. */
class FocusNotifierRegistry
{
public:
    /** An empty registry. */
    FocusNotifierRegistry() = default;
    /** Releases every notifier. */
    ~FocusNotifierRegistry();

    /** Registers the notifier under the name (taking the name over from an earlier notifier) and attaches
        the name's listeners; a notifier already registered is left alone. Message thread only. */
    void registerNotifier (const juce::String& name, const core::Ref<FocusNotifier>& notifier);

    /** Unregisters the notifier, detaches the listeners of the name it was registered under and releases
        it; a notifier that is not registered is left alone. The name's entry is dropped only while it still
        names this notifier. Message thread only. */
    void unregisterNotifier (const juce::String& name, const core::Ref<FocusNotifier>& notifier);

    /** Subscribes the listener to the name and attaches it to the notifier registered under it, if any.
        Message thread only. */
    void addFocusListener (const juce::String& name, FocusListener* listener);

    /** Cancels one subscription of the listener to the name and detaches it from the name's notifier.
        Message thread only. */
    void removeFocusListener (const juce::String& name, FocusListener* listener);

    /** Whether the notifier is registered. Message thread only. */
    bool isRegistered (const FocusNotifier* notifier) const;
    /** The notifier registered under the name, or null. Message thread only. */
    FocusNotifier* getNotifier (const juce::String& name) const;
    /** The number of registered notifiers. Message thread only. */
    int getNumNotifiers() const noexcept { return (int)entries.size(); }

private:
    std::deque<core::Ref<FocusNotifier>> entries;
    std::map<juce::String, FocusNotifier*> notifierByName;
    std::map<const FocusNotifier*, juce::String> nameOfNotifier;
    std::map<juce::String, std::vector<FocusListener*>> listenersByName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FocusNotifierRegistry)
};

} // namespace lube
