#include "foundation/lube/FocusNotifierRegistry.h"

#include <algorithm>

namespace lube
{

FocusNotifierRegistry::~FocusNotifierRegistry() = default;

void FocusNotifierRegistry::registerNotifier (const juce::String& name,
                                              const core::Ref<FocusNotifier>& notifier)
{
    if (notifier == nullptr || isRegistered (notifier.get()))
        return;

    entries.push_back (notifier);
    notifierByName[name] = notifier.get();
    nameOfNotifier[notifier.get()] = name;

    if (const auto found = listenersByName.find (name); found != listenersByName.end())
        for (auto* listener : found->second)
            notifier->addListener (listener);
}

void FocusNotifierRegistry::unregisterNotifier (const juce::String&, const core::Ref<FocusNotifier>& notifier)
{
    const auto recorded = nameOfNotifier.find (notifier.get());
    if (recorded == nameOfNotifier.end())
        return;

    const auto name = recorded->second;
    nameOfNotifier.erase (recorded);

    // A later notifier may have taken the name over: its entry stays.
    if (const auto named = notifierByName.find (name);
        named != notifierByName.end() && named->second == notifier.get())
        notifierByName.erase (named);

    if (const auto found = listenersByName.find (name); found != listenersByName.end())
        for (auto* listener : found->second)
            notifier->removeListener (listener);

    // Released last: the registry's reference may be the notifier's last.
    const auto entry = std::find (entries.begin(), entries.end(), notifier);
    if (entry != entries.end())
        entries.erase (entry);
}

void FocusNotifierRegistry::addFocusListener (const juce::String& name, FocusListener* listener)
{
    listenersByName[name].push_back (listener);

    if (auto* notifier = getNotifier (name))
        notifier->addListener (listener);
}

void FocusNotifierRegistry::removeFocusListener (const juce::String& name, FocusListener* listener)
{
    if (const auto found = listenersByName.find (name); found != listenersByName.end())
    {
        auto& listeners = found->second;
        if (const auto first = std::find (listeners.begin(), listeners.end(), listener);
            first != listeners.end())
            listeners.erase (first);
    }

    if (auto* notifier = getNotifier (name))
        notifier->removeListener (listener);
}

bool FocusNotifierRegistry::isRegistered (const FocusNotifier* notifier) const
{
    return nameOfNotifier.find (notifier) != nameOfNotifier.end();
}

FocusNotifier* FocusNotifierRegistry::getNotifier (const juce::String& name) const
{
    const auto found = notifierByName.find (name);
    return found != notifierByName.end() ? found->second : nullptr;
}

} // namespace lube
