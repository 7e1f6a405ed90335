/*
 * Carries control state and setting changes to the skin: to the layout nodes registered under an
 * address and to the script functions registered for it. A state that arrives on the message
 * thread is delivered at once; on another thread it is copied into a queue guarded by queueLock,
 * and a ChangedStateThread is woken or created. processPendingStateChanges empties that queue by
 * sending its states through stateChanged again. Script functions are reached by building the
 * source text of a call and executing it.
 */
#include "skin/tree/GuiActionManager.h"

#include "skin/layout/LayoutManager.h"
#include "skin/script/ChangedStateThread.h"
#include "skin/widgets/StylableImageSliderComponent.h"

#include "settings/PropertyValue.h"
#include "settings/Setting.h"
#include "settings/SettingsManager.h"

#include "control/ControlState.h"

namespace maquillage
{

namespace
{
    bool onTheMessageThread()
    {
        auto* messages = juce::MessageManager::getInstanceWithoutCreating();
        return messages != nullptr && messages->isThisTheMessageThread();
    }

    // A missing message manager counts as a quit here, while onTheMessageThread takes it as "not
    // this thread". Without one, a state is therefore neither delivered nor queued.
    bool quitWasAskedFor()
    {
        auto* messages = juce::MessageManager::getInstanceWithoutCreating();
        return messages == nullptr || messages->hasStopMessageBeenSent();
    }

    /** The nodes registered under the address, held weakly: showing a value may delete one. */
    juce::Array<juce::Component::SafePointer<LayoutComponent>>
    nodesAt (LayoutManager& layout, const control::ControlAddress& address)
    {
        juce::Array<juce::Component::SafePointer<LayoutComponent>> nodes;

        for (auto* node : layout.getComponentsByAddress (address.toString()))
            nodes.add (node);

        return nodes;
    }

    juce::String quoted (const juce::String& text)
    {
        return "'" + GuiActionManager::scriptStringContent (text) + "'";
    }
} // namespace

// Function "f", alias "vol" and the integer 3 give f('vol', 3); while a trigger gives f('vol');
// with no second argument. An unhandled kind gives an empty string, which deliverState skips.
juce::String GuiActionManager::stateHandlerCall (const juce::String& functionName, const juce::String& alias,
                                                 const control::ControlValue& value)
{
    using Kind = control::ControlValue::Kind;
    const auto call = functionName + "(" + quoted (alias);

    switch (value.getKind())
    {
    case Kind::normal:
        return call + ", " + juce::String (value.getNormal()) + ");";
    case Kind::logic:
        return call + ", " + (value.getLogic() ? "true" : "false") + ");";
    case Kind::integer:
        return call + ", " + juce::String (value.getInteger()) + ");";
    case Kind::string:
        return call + ", " + quoted (value.getString() != nullptr ? *value.getString() : juce::String()) +
               ");";
    case Kind::real:
        // Passed as a text, unlike a Normal.
        return call + ", " + quoted (juce::String (value.getReal())) + ");";
    case Kind::trigger:
        return call + ");";
    default:
        return {};
    }
}

juce::String GuiActionManager::settingHandlerCall (const juce::String& functionName, const juce::String& name,
                                                   const settings::PropertyValue& value)
{
    const auto call = functionName + "(" + quoted (name) + ", ";

    switch (value.getType())
    {
    case settings::PropertyValue::Bool:
        return call + (value.getBool() ? "true" : "false") + ");";
    case settings::PropertyValue::Int:
        return call + juce::String (value.getInt()) + ");";
    case settings::PropertyValue::Double:
        return call + juce::String (value.getDouble()) + ");";
    case settings::PropertyValue::String:
        // A JSON string literal: the setting's text is data, never code.
        return call + "\"" + scriptStringContent (value.getString()) + "\");";
    default:
        return {};
    }
}

void GuiActionManager::stateChanged (const control::ControlState& state)
{
    if (state.getFlags() != 0 || aliasTranslator.load() == nullptr)
        return;

    if (onTheMessageThread())
    {
        deliverState (state);
        return;
    }

    if (quitWasAskedFor())
        return;

    // The state is queued before the thread is woken or created. dropQueuedStates moves
    // stateThread out under this same lock, so the pointer cannot change between the test and the
    // call.
    const std::lock_guard lock (queueLock);
    incomingStates->push_back (std::make_unique<control::ControlState> (state));

    if (stateThread != nullptr)
        stateThread->notify();
    else
        stateThread = std::make_unique<ChangedStateThread> (*this);
}

void GuiActionManager::processPendingStateChanges()
{
    std::unique_lock lock (queueLock);
    std::swap (incomingStates, outgoingStates);
    // Keeps hold of this batch while the lock is open: new states go to the other list, and a
    // further call may swap the two pointers again.
    auto* draining = outgoingStates;

    while (!draining->empty())
    {
        auto state = std::move (draining->front());
        draining->pop_front();
        // The lock is opened because stateChanged takes queueLock itself when it has to queue, and
        // on the message thread it runs widget code and script handlers.
        lock.unlock();
        stateChanged (*state);
        state.reset();
        lock.lock();
    }
}

void GuiActionManager::dropQueuedStates()
{
    std::unique_ptr<ChangedStateThread> stopping;
    {
        const std::lock_guard lock (queueLock);
        incomingStates->clear();
        stopping = std::move (stateThread);
    }

    // Destroyed only after the lock is released, so that a thread which needs queueLock to finish
    // can still get it.
    stopping.reset();
}

// The lock covers only the reading of the pointer. It stays valid no longer than until
// dropQueuedStates destroys the thread.
const juce::Thread* GuiActionManager::getStateThread() const
{
    const std::lock_guard lock (queueLock);
    return stateThread.get();
}

void GuiActionManager::deliverState (const control::ControlState& state)
{
    const auto& address = state.getAddress();
    const auto& value = state.getValue();

    if (auto* layout = layoutManager.load())
    {
        for (auto& node : nodesAt (*layout, address))
        {
            // Showing the value on an earlier node may have deleted this one. setControlValue may
            // also delete the node it is called on, hence the second test further down.
            if (node == nullptr)
                continue;

            node->setControlValue (address, value);

            // A bound slider runs its value script, and sends nothing back.
            if (node != nullptr)
                if (auto* slider = dynamic_cast<juce::Slider*> (node->getComponent()))
                    sliderValueChanged (slider, true, false);
        }
    }

    const auto handlers = getCommandHandlers (address);

    if (handlers.isEmpty())
        return;

    // Loaded anew, since the translator may have been taken away after stateChanged tested it; the
    // handlers are then called with an empty alias.
    auto* translator = aliasTranslator.load();
    const auto alias = translator != nullptr ? translator->getAlias (address) : juce::String();

    // (Un)registrations made meanwhile reach the table after this delivery.
    deliveringFlag.store (true);

    for (auto& handler : handlers)
    {
        const auto call = stateHandlerCall (handler, alias, value);

        if (call.isEmpty())
            continue;

        juce::String ignored;
        executeScript (call, ignored, "controlstateChanged", 0, false);
    }

    deliveringFlag.store (false);
}

void GuiActionManager::takeOverChanged (const control::ControlAddress& address,
                                        const control::ControlValue& incoming, const control::ControlValue&)
{
    auto* layout = LayoutManager::getInstanceWithoutCreating();

    if (layout == nullptr)
        return;

    for (auto& node : nodesAt (*layout, address))
        if (node != nullptr)
            if (auto* slider = dynamic_cast<StylableImageSliderComponent*> (node->getComponent()))
                slider->setTakeOverValue (incoming.getNormal());
}

void GuiActionManager::settingChanged (const settings::SettingsManager* manager, int id)
{
    if (manager == nullptr)
        return;

    const auto name = manager->getSetting (id).getName();
    const auto handlers = getSettingHandlers (name);

    for (auto& handler : handlers)
    {
        // A copy: a broadcast runs on the script thread.
        const auto call = settingHandlerCall (handler, name, manager->getValueCopy (id));

        if (call.isEmpty())
            continue;

        juce::String ignored;
        executeScript (call, ignored, "settingChanged", 0, false);
    }
}

} // namespace maquillage
