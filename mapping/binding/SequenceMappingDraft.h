#pragma once

#include "mapping/binding/EventSequenceLiveMappingEngineAdapter.h"
#include "mapping/binding/MappingConflicts.h"
#include "mapping/presets/PresetParameters.h"

#include "control/EventMapping.h"
#include "control/EventMappingSet.h"
#include "program/OwnedAlerts.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace control
{

/** The editing model of the window that learns or edits a mapping driven by several events: while the
    user works the mapping being edited is installed in the set, the existing mappings its events already
    drive are found and the user is asked whether to add or re-assign, and cancelling puts the previous
    mapping back. Message thread only. */
class SequenceMappingDraft
{
public:
    /** The answers of the conflict question, in the order of its buttons. */
    enum class Answer
    {
        add,
        reassign,
        cancel
    };

    /** Asks a conflict question (title, message and the localised button texts: three, or two, which
        answer add and cancel) and returns; answered gets the answer. */
    using AskFunction =
        std::function<void (const juce::String& title, const juce::String& message,
                            const juce::StringArray& buttons, std::function<void (Answer)> answered)>;

    /** A draft of the mapping at the position among the control's mappings (-1: a new one, appended);
        neither adapter nor set is owned. An existing mapping is read with its parameters and name. */
    SequenceMappingDraft (EventSequenceLiveMappingEngineAdapter* adapter, EventMappingSet* set,
                          const EventMapping& commandMapping, int position);

    /** Reads the edited mapping again and shows its events and options in the window; nothing for a new
        one. */
    void loadExistingMapping();

    /** Names the installed mapping; nothing while none is installed. */
    void setName (const juce::String& text);
    const juce::String& getName() const noexcept { return name; }

    /** Chooses the preset in the window. */
    void setPreset (mapping::MappingPreset* preset);

    /** Gives the installed mapping the options of the chosen preset. */
    void presetOptionChanged();

    /** Installs the mapping of the learnt events when the table changed; true when it did. */
    bool updateFromTable();

    /** Moves the draft to the control of another device: the installed mapping leaves the old control and
        nothing is installed until the table changes again. */
    void setTargetDevice (uint8_t device);

    /** Asks whether to keep or replace the mappings the learnt events already drive, and returns; confirmed
        gets false when the user cancels ("Re-assign" removes them), at once when nothing conflicts. The
        question is the draft's: deleting the draft takes it down, and confirmed never comes (a plug-in's
        host may delete the editor while it is up). */
    void confirmConflicts (std::function<void (bool)> confirmed);

    /** Whether the default question box is up. */
    bool isAsking() const noexcept { return question.isShowing(); }

    /** Removes the installed mapping, puts the previous one back and stops learning; always true. */
    bool revert();

    /** The window's answer is given: from now on a table change installs nothing and a new device moves
        nothing, so events still on their way from the driver thread and the window's late notices leave
        the set as the answer left it. */
    void stopLearning() noexcept { learning = false; }

    /** False once revert or stopLearning ran. */
    bool isLearning() const noexcept { return learning; }

    /** The presets the window offers. */
    mapping::PresetListModel* getPresetList();

    EventMappingSet* getSet() const noexcept { return set; }
    const EventMapping& getCommandMapping() const noexcept { return commandMapping; }

    /** The mappings the learnt events drive now. */
    int getConflictCount() const noexcept { return (int)conflicts.size(); }

    /** Replaces the question function (by default a three-button warning box of the draft's own). */
    void setQuestionFunction (AskFunction function) { askQuestion = std::move (function); }

    /** The texts joined for the question: each in double quotes, a comma between them, an ampersand
        before the last, a full stop at the end. */
    static juce::String joinConflictTexts (const juce::StringArray& texts);

    /** The localised question about the controls of that many conflicts. */
    static juce::String conflictMessage (const juce::StringArray& texts, int conflictCount);

    /** Asks a conflict question titled "Change event mapping" through the hook, or when it is empty in a
        warning box shown by alerts, and returns; answered gets the answer (the box's buttons answer add,
        reassign or, the last one, cancel), unless the alerts go first. Message thread. */
    static void askConflictQuestion (const AskFunction& hook, program::OwnedAlerts& alerts,
                                     const juce::String& message, const juce::StringArray& buttons,
                                     std::function<void (Answer)> answered);

private:
    EventSequenceLiveMappingEngineAdapter* adapter;
    EventMappingSet* set;
    EventMapping commandMapping;
    juce::String name;
    int position;
    EventMapping previousMapping;
    mapping::PresetParameters previousParameters;
    juce::String previousName;
    std::vector<MappingConflict> conflicts;
    std::vector<EventPtr> events;
    mapping::PresetParameters parameters;
    AskFunction askQuestion;
    bool learning = true;
    program::OwnedAlerts question;
    std::shared_ptr<bool> token = std::make_shared<bool> (true);

    void readPrevious();
    void applyEvents (bool complete, const std::vector<EventPtr>& learnt);
    void removeInstalled();
    void removeConflicts();
    EventMapping installedMapping() const;

    JUCE_DECLARE_NON_COPYABLE (SequenceMappingDraft)
};

} // namespace control
