/*
 * Learns one event for a command by trying it out in the live mapping set. An incoming event
 * passes the burst filter, then the previous trial is withdrawn and the new one installed, with
 * the adapter supplying the preset parameters. The mappings that already use the event are
 * recorded as conflicts by the installation; where events are exclusive they also leave the set,
 * and the next withdrawal puts them back. The set therefore changes during learning, and revert()
 * is what restores it.
 */
#include "mapping/learn/SingleEventLiveMappingEngine.h"

#include "control/ControlCenter.h"
#include "control/EventMappingSet.h"

namespace control
{

namespace
{
    juce::String describe (const EventMappingSet& set, const EventMapping& mapping)
    {
        const auto* centre = set.getControlCenter();
        return centre != nullptr ? mapping.describeControl (*centre) : juce::String();
    }
} // namespace

SingleEventLiveMappingEngine::SingleEventLiveMappingEngine (
    SingleEventLiveMappingEngineAdapter* mapperAdapter, EventMappingSet* mappingSet,
    const EventMapping& mappingOfCommand, int position)
    : adapter (mapperAdapter), set (mappingSet), commandMapping (mappingOfCommand), index (position)
{
    jassert (adapter != nullptr && set != nullptr);

    // An index outside the set's range means a new mapping, and the previous mapping, name and
    // event stay empty.
    if (index >= 0 && index < set->getMappingCount (commandMapping))
    {
        set->getMapping (commandMapping, index, previousMapping);
        set->getMappingParameters (previousMapping, index, previousParameters);
        // Only a mapping of exactly one event can be continued here. The event counts as learnt
        // but not yet as installed; loadExistingMapping() does that.
        if (previousMapping.getEventCount() == 1)
        {
            learntEvent = previousMapping.getEvents().front();
            previousName = set->getMappingName (commandMapping, index);
        }
    }

    name = previousName;
}

SingleEventLiveMappingEngine::~SingleEventLiveMappingEngine()
{
    stopTimer();
}

// Insertion, removal and parameter changes all build their mapping here, so they agree as long as
// commandMapping stays the same between them.
EventMapping SingleEventLiveMappingEngine::trialMapping (const EventPtr& event) const
{
    EventMapping made;
    made.addEvent (event);
    for (const auto& command : commandMapping.getCommands())
        made.addCommand (command);
    made.setHasOutputMapping (commandMapping.hasOutputMapping());
    return made;
}

void SingleEventLiveMappingEngine::setName (const juce::String& text)
{
    name = text;
    // Without an installed event there is no trial to rename; install() passes the name on later.
    if (!installedEvent.isEmpty())
        set->setMappingName (commandMapping, index, name);
}

void SingleEventLiveMappingEngine::loadExistingMapping()
{
    if (index < 0)
        return;

    previousMapping.clear();
    previousParameters = mapping::PresetParameters();
    set->getMapping (commandMapping, index, previousMapping);
    set->getMappingParameters (previousMapping, index, previousParameters);

    // A mapping of several events is not marked as installed, so withdraw() never removes it and
    // revert() has nothing to put back.
    if (previousMapping.getEventCount() != 1)
        return;

    name = set->getMappingName (commandMapping, index);
    installedEvent = previousMapping.getEvents().front();
    // Tells withdraw() that the mapping it takes out is the edited one and not a trial.
    installedIsPrevious = true;
    adapter->loadMapping (previousMapping, previousParameters);
}

void SingleEventLiveMappingEngine::eventReceived (const Event& event)
{
    if (!listening || !learning)
        return;

    // Soon after a learnt event only the newest one is kept. The running timer is not restarted,
    // so a steady stream cannot postpone learning: after events 10 ms and 20 ms into a burst, the
    // timer started by the first one learns the second.
    if (static_cast<int32_t> (clock() - lastLearnTime) < burstMs)
    {
        pendingEvent.reset (event.clone());
        if (!isTimerRunning())
            startTimer (burstMs);
        return;
    }

    // The burst is over, so this newer event takes the place of one still waiting for the timer.
    stopTimer();
    learn (event);
}

void SingleEventLiveMappingEngine::timerCallback()
{
    if (!pendingEvent.isEmpty())
    {
        const EventPtr held (pendingEvent);
        learn (*held);
    }
    // The timer would go on repeating; one call per burst is enough.
    stopTimer();
}

void SingleEventLiveMappingEngine::learn (const Event& event)
{
    // Stamped before the checks, so a refused event also starts a new burst interval.
    lastLearnTime = clock();

    // Checked again because the timer can deliver a held event after a conflict question has
    // switched listening off.
    if (!listening || !learning)
        return;

    // Where events are exclusive, a modifier's event may be learnt only for a command that itself
    // targets a modifier.
    if (!commandMapping.targetsModifier() && !set->allowsSharedEvents() && set->isModifierEvent (event))
        return;

    learntEvent.reset (event.clone());

    // The same key again would only remove and reinsert an identical trial.
    if (!installedEvent.isEmpty() && installedEvent->getKey() == learntEvent->getKey())
        return;

    // Withdrawing comes first, so that the displaced mappings are back before install() looks for
    // the conflicts of the new event.
    withdraw();
    install();
    sendChangeMessage();
}

void SingleEventLiveMappingEngine::withdraw()
{
    if (!installedEvent.isEmpty())
    {
        set->removeMapping (trialMapping (installedEvent), index);
        // Once set, the flag survives later trials, so revert() still knows that the edited
        // mapping is gone from the set.
        previousWithdrawn = previousWithdrawn || installedIsPrevious;
        installedIsPrevious = false;
    }

    // With shared events the conflicting mappings never left the set, and inserting them here
    // would double them.
    if (!set->allowsSharedEvents())
        for (const auto& conflict : conflicts)
        {
            set->insertMapping (conflict.mapping, conflict.parameters, conflict.position);
            set->setMappingName (conflict.mapping, conflict.position, conflict.name);
        }

    conflicts.clear();
    installedEvent.reset();
}

void SingleEventLiveMappingEngine::install()
{
    if (learntEvent.isEmpty())
        return;

    std::vector<EventMapping> found;
    std::vector<int> positions;
    if (set->findMappingsOfEvent (*learntEvent, found, positions))
    {
        for (size_t i = 0; i < found.size() && i < positions.size(); ++i)
        {
            MappingConflict conflict{found[i], {}, {}, positions[i]};
            // Parameters and name are read before the removal below, while the set still has them.
            set->getMappingParameters (conflict.mapping, conflict.position, conflict.parameters);
            conflict.name = set->getMappingName (conflict.mapping, conflict.position);
            conflicts.push_back (std::move (conflict));
        }

        if (!set->allowsSharedEvents())
            set->removeMappingsOfEvent (*learntEvent);
    }

    // The adapter hears of the event before it is asked for parameters, because it may change its
    // preset list in response.
    adapter->eventChanged (*learntEvent);
    if (adapter->hasPresetToSelect())
        adapter->selectPresetToSelect();

    mapping::PresetParameters parameters;
    // Without a preset nothing is inserted and installedEvent stays empty. The conflicts remain
    // recorded, so the next withdraw() puts back the ones removed.
    if (!adapter->getPresetParameters (parameters))
        return;

    set->insertMapping (trialMapping (learntEvent), parameters, index);
    set->setMappingName (commandMapping, index, name);
    installedEvent = learntEvent;
}

void SingleEventLiveMappingEngine::setTargetDevice (int device)
{
    if (!learning)
        return;

    // Must run before commandMapping changes, since the trial to remove is rebuilt from it with
    // the old device.
    withdraw();

    EventMapping moved;
    for (const auto& event : commandMapping.getEvents())
        moved.addEvent (event);
    for (auto command : commandMapping.getCommands())
    {
        auto address = command.getAddress();
        address.setDevice (device);
        command.setAddress (address);
        moved.addCommand (command);
    }
    moved.setHasOutputMapping (commandMapping.hasOutputMapping());
    commandMapping = std::move (moved);

    // The learnt event is still held, so the same event is tried again for the new device; without
    // one this does nothing.
    install();
}

void SingleEventLiveMappingEngine::presetChanged()
{
    mapping::PresetParameters parameters;
    if (!installedEvent.isEmpty() && adapter->getPresetParameters (parameters))
        set->setMappingParameters (trialMapping (installedEvent), index, parameters);
}

juce::String SingleEventLiveMappingEngine::sharedConflictMessage (const juce::StringArray& texts)
{
    return TRANS ("This event is already assigned to") + " " +
           SequenceMappingDraft::joinConflictTexts (texts) + "\n\n" +
           TRANS ("Do you want to add or re-assign to this command?");
}

juce::String SingleEventLiveMappingEngine::exclusiveConflictMessage (const juce::String& text)
{
    return TRANS ("This event is already assigned to") + " \"" + text + "\"\n\n" +
           TRANS ("Do you still want to re-assign it to this command?");
}

// Without conflicts the callback runs at once with true. Otherwise it runs after the answer, with
// false only for Cancel.
void SingleEventLiveMappingEngine::confirmConflicts (std::function<void (bool)> confirmed)
{
    if (conflicts.empty())
    {
        confirmed (true);
        return;
    }

    juce::String message;
    juce::StringArray buttons;
    if (set->allowsSharedEvents())
    {
        juce::StringArray texts;
        for (const auto& conflict : conflicts)
            texts.add (describe (*set, conflict.mapping));
        message = sharedConflictMessage (texts);
        buttons = {TRANS ("Add"), TRANS ("Re-assign"), TRANS ("Cancel")};
    }
    else
    {
        // Only the first conflict is named in the exclusive question.
        message = exclusiveConflictMessage (describe (*set, conflicts.front().mapping));
        buttons = {TRANS ("Assign"), TRANS ("Cancel")};
    }

    // Events that arrive while the question is open must not replace the trial it asks about.
    listening = false;
    // The answer may come after the engine is deleted. The weak token detects that, and then
    // neither the engine is touched nor the callback called.
    const auto answered = [this, alive = std::weak_ptr<bool> (token), confirmed] (Answer answer)
    {
        if (alive.expired())
            return;
        listening = true;
        if (answer == Answer::reassign)
            removeConflictingMappings();
        confirmed (answer != Answer::cancel);
    };
    SequenceMappingDraft::askConflictQuestion (askQuestion, question, message, buttons, answered);
}

void SingleEventLiveMappingEngine::removeConflictingMappings()
{
    removeConflictsByIdentity (*set, conflicts, commandMapping,
                               installedPosition (*set, commandMapping, index, !installedEvent.isEmpty()));
    // The list is emptied so that a further confirmConflicts() does not ask about mappings already
    // dealt with.
    conflicts.clear();
}

void SingleEventLiveMappingEngine::stopLearning() noexcept
{
    learning = false;
    stopTimer();
    // Drops the event held back by the burst filter, so it cannot be learnt afterwards.
    pendingEvent.reset();
}

bool SingleEventLiveMappingEngine::revert()
{
    // Learning stops first so that no held event can install a new trial. The withdrawal then
    // restores displaced mappings and updates previousWithdrawn, which the test below relies on.
    stopLearning();
    withdraw();

    // The edited mapping goes back only when it left the set, as the installed one: one of another number
    // of events never did, and putting it back would double it.
    if (index >= 0 && previousWithdrawn)
    {
        set->insertMapping (previousMapping, previousParameters, index);
        set->setMappingName (commandMapping, index, previousName);
        // Cleared so that a second revert() does not insert the mapping again.
        previousWithdrawn = false;
    }

    return true;
}

} // namespace control
