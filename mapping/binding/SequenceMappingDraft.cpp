/*
 * Edits one mapping of a command in the live set while its event sequence is being learnt. The
 * events member doubles as the state: when it is not empty, a mapping of this draft lies in the
 * set, and when it is empty, none does. A changed table removes that mapping, collects the
 * mappings that already use the learnt events and installs the new one. The user is then asked
 * about the conflicts, and revert puts the mapping found at the start back.
 */
#include "mapping/binding/SequenceMappingDraft.h"

#include "control/ControlCenter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>

namespace control
{

SequenceMappingDraft::SequenceMappingDraft (EventSequenceLiveMappingEngineAdapter* windowAdapter,
                                            EventMappingSet* mappingSet, const EventMapping& mappingOfCommand,
                                            int editedPosition)
    : adapter (windowAdapter), set (mappingSet), commandMapping (mappingOfCommand), position (editedPosition)
{
    jassert (adapter != nullptr && set != nullptr);

    if (position >= 0 && position < set->getMappingCount (commandMapping))
    {
        readPrevious();
        // Taking over the events marks the existing mapping as installed, so the first changed
        // sequence replaces it instead of adding a second one.
        events = previousMapping.getEvents();
        if (!events.empty())
            previousName = set->getMappingName (commandMapping, position);
    }

    name = previousName;
}

void SequenceMappingDraft::readPrevious()
{
    // The mapping has to be read first, because it is the query for its own parameters in the last
    // step.
    set->getMapping (commandMapping, position, previousMapping);
    previousParameters = mapping::PresetParameters();
    set->getMappingParameters (previousMapping, position, previousParameters);
}

void SequenceMappingDraft::loadExistingMapping()
{
    if (position < 0)
        return;

    // Reads the set again, so revert will from now on restore the mapping and parameters as they
    // are at this moment.
    readPrevious();
    adapter->loadParameters (previousParameters);
    events = previousMapping.getEvents();
    adapter->showEvents (events);
    name = events.empty() ? juce::String() : set->getMappingName (commandMapping, position);
}

void SequenceMappingDraft::setName (const juce::String& text)
{
    // Without an installed mapping the position may belong to another one, which would be renamed.
    // The text is then not kept for a later installation either.
    if (events.empty())
        return;

    name = text;
    set->setMappingName (commandMapping, position, name);
}

void SequenceMappingDraft::setPreset (mapping::MappingPreset* preset)
{
    adapter->setPreset (preset);
}

void SequenceMappingDraft::presetOptionChanged()
{
    if (events.empty())
        return;

    // Filled apart from the member, so the parameters in use stay as they are when no preset is
    // chosen.
    mapping::PresetParameters chosen;
    if (adapter->getPresetParameters (chosen))
    {
        parameters = chosen;
        set->setMappingParameters (commandMapping, position, parameters);
    }
}

bool SequenceMappingDraft::updateFromTable()
{
    if (!learning)
        return false;

    std::vector<EventPtr> learnt;
    const bool complete = adapter->getLearntEvents (learnt);

    // Compared with the installed events, not with the previous table. True therefore means that
    // the table was applied, not that a mapping was installed: an incomplete table that differs
    // takes the installed mapping out.
    if (areSameEvents (learnt, events))
        return false;

    applyEvents (complete, learnt);
    return true;
}

void SequenceMappingDraft::removeInstalled()
{
    if (!events.empty())
    {
        set->removeMapping (commandMapping, position);
        // Clearing the events records that nothing is installed, so a second call does not remove
        // a neighbour that has moved to this position.
        events.clear();
    }
}

EventMapping SequenceMappingDraft::installedMapping() const
{
    // Joins the learnt events with the commands of the target control; the events that
    // commandMapping itself may hold are left aside.
    EventMapping made;
    for (const auto& event : events)
        made.addEvent (event);
    for (const auto& command : commandMapping.getCommands())
        made.addCommand (command);
    return made;
}

void SequenceMappingDraft::applyEvents (bool complete, const std::vector<EventPtr>& learnt)
{
    // The draft's own mapping must leave the set before the search below, or it would be reported
    // as a conflict with itself.
    removeInstalled();
    conflicts.clear();

    // An incomplete sequence or a missing preset ends here with nothing installed and no conflicts
    // listed.
    if (!complete || !adapter->getPresetParameters (parameters))
        return;

    events = learnt;

    for (const auto& event : events)
    {
        if (event.isEmpty())
            continue;

        std::vector<EventMapping> found;
        std::vector<int> positions;
        set->findMappingsOfEvent (*event, found, positions);

        for (size_t i = 0; i < found.size() && i < positions.size(); ++i)
        {
            MappingConflict conflict{found[i], {}, {}, positions[i]};
            set->getMappingParameters (conflict.mapping, conflict.position, conflict.parameters);

            // A mapping driven by both A and B is found twice when A and B are learnt. Position
            // and content must both match to drop the second find, since equal mappings at two
            // positions are separate conflicts.
            const bool listed = std::any_of (conflicts.begin(), conflicts.end(),
                                             [&] (const MappingConflict& c)
                                             {
                                                 return c.position == conflict.position &&
                                                        isSameMapping (c.mapping, c.parameters,
                                                                       conflict.mapping, conflict.parameters);
                                             });
            if (!listed)
                conflicts.push_back (std::move (conflict));
        }
    }

    // Inserted after the search, so the new mapping is not among the conflicts. The insertion can
    // shift the positions just recorded, which is why removeConflicts looks the mappings up again.
    set->insertMapping (installedMapping(), parameters, position);
    set->setMappingName (commandMapping, position, name);
}

void SequenceMappingDraft::setTargetDevice (uint8_t device)
{
    if (!learning)
        return;

    // Must come before commandMapping changes, because the removal uses it to name the old
    // control. With the events now empty, the next updateFromTable sees a filled table as changed
    // and installs it for the new device.
    removeInstalled();
    conflicts.clear();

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
}

juce::String SequenceMappingDraft::joinConflictTexts (const juce::StringArray& texts)
{
    juce::String list;

    for (int i = 0; i < texts.size(); ++i)
    {
        // Three texts A, B and C become "A", "B" & "C" with a full stop at the end; a single text
        // gets no separator.
        if (i > 0)
            list << (i == texts.size() - 1 ? " & " : ", ");
        list << "\"" << texts[i] << "\"";
    }

    return list + ".";
}

juce::String SequenceMappingDraft::conflictMessage (const juce::StringArray& texts, int conflictCount)
{
    const auto list = joinConflictTexts (texts);

    // The wording follows the number of conflicts, not of texts: two mappings of one control give
    // a single text but still the plural.
    if (conflictCount == 1)
        return TRANS ("One event is already assigned to ") + list + "\n\n" +
               TRANS ("Do you still want to add or re-assign it to this group?");

    return TRANS ("Some events are already assigned to ") + list + "\n\n" +
           TRANS ("Do you still want to add or re-assign them to this group?");
}

void SequenceMappingDraft::confirmConflicts (std::function<void (bool)> confirmed)
{
    if (conflicts.empty())
    {
        confirmed (true);
        return;
    }

    // Incoming events must not change the table while the question is open; the answer resumes
    // listening.
    adapter->setListening (false);

    juce::StringArray texts;
    for (const auto& conflict : conflicts)
    {
        const auto* centre = set->getControlCenter();
        texts.addIfNotAlreadyThere (centre != nullptr ? conflict.mapping.describeControl (*centre)
                                                      : juce::String());
    }

    // The answer may come after the draft is gone. The weak token is tested before any member is
    // touched, and in that case confirmed is not called.
    const auto answered = [this, alive = std::weak_ptr<bool> (token), confirmed] (Answer answer)
    {
        if (alive.expired())
            return;
        adapter->setListening (true);
        // Add keeps the old mappings beside the new one and Re-assign removes them; both confirm
        // with true. Cancel confirms with false and leaves the set as it is.
        if (answer == Answer::reassign)
            removeConflicts();
        confirmed (answer != Answer::cancel);
    };
    askConflictQuestion (askQuestion, question, conflictMessage (texts, (int)conflicts.size()),
                         {TRANS ("Add"), TRANS ("Re-assign"), TRANS ("Cancel")}, answered);
}

void SequenceMappingDraft::askConflictQuestion (const AskFunction& hook, program::OwnedAlerts& alerts,
                                                const juce::String& message, const juce::StringArray& buttons,
                                                std::function<void (Answer)> answered)
{
    const juce::String title (TRANS ("Change event mapping"));
    // A hook takes the place of the alert box and gives its answer as an Answer value, not as a
    // button number.
    if (hook)
    {
        hook (title, message, buttons, std::move (answered));
        return;
    }
    // The box answers 1 and 2 for its first two buttons, 0 for the last one, Escape or closing.
    alerts.show (juce::MessageBoxIconType::WarningIcon, title, message, buttons,
                 [answered = std::move (answered)] (int chosen) {
                     answered (chosen == 1 ? Answer::add : (chosen == 2 ? Answer::reassign : Answer::cancel));
                 });
}

void SequenceMappingDraft::removeConflicts()
{
    // The draft's mapping is already in the set, so its present position is passed along to be
    // skipped. Appended with position -1 as the last of four mappings, it lies at 3.
    removeConflictsByIdentity (*set, conflicts, commandMapping,
                               installedPosition (*set, commandMapping, position, !events.empty()));
    conflicts.clear();
}

bool SequenceMappingDraft::revert()
{
    stopLearning();
    // The draft's mapping goes first, so the previous one returns to its position instead of
    // joining it. This also holds when nothing new was learnt: the existing mapping is then taken
    // out and inserted again.
    removeInstalled();
    conflicts.clear();

    // A draft that started without an existing mapping has nothing to put back, so removing its
    // own mapping is the whole revert.
    if (position >= 0 && previousMapping.getCommandCount() > 0)
    {
        set->insertMapping (previousMapping, previousParameters, position);
        set->setMappingName (commandMapping, position, previousName);
    }

    return true;
}

mapping::PresetListModel* SequenceMappingDraft::getPresetList()
{
    return adapter->getPresetList();
}

} // namespace control
