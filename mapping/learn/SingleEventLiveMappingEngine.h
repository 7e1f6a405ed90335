#pragma once

#include "mapping/binding/MappingConflicts.h"
#include "mapping/binding/SequenceMappingDraft.h"
#include "mapping/learn/SingleEventLiveMappingEngineAdapter.h"
#include "mapping/presets/PresetParameters.h"

#include "control/EventMapping.h"
#include "control/EventPtr.h"
#include "program/OwnedAlerts.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace control
{

class EventMappingSet;

/** Learns one event for one command. The first event of a burst is learnt at once and the latest of the
    rest 500 ms after the first held one; a learnt event is installed at once as a trial mapping of the
    set (the mappings it already drives are set aside in a set without shared events), the conflicts are
    asked about when the window is confirmed, and revert puts everything back. A change message follows
    every learnt event that differs from the installed one. Message thread only. */
class SingleEventLiveMappingEngine : public juce::Timer, public juce::ChangeBroadcaster
{
public:
    /** The millisecond counter the 500 ms rule reads; juce::Time::getMillisecondCounter by default. */
    using Clock = std::function<uint32_t()>;

    using Answer = SequenceMappingDraft::Answer;
    using AskFunction = SequenceMappingDraft::AskFunction;

    /** Learns for the command mapping's commands at position (-1: a new mapping, appended); adapter and
        set are not owned. An existing single-event mapping at the position gives the learnt event and the
        name. */
    SingleEventLiveMappingEngine (SingleEventLiveMappingEngineAdapter* adapter, EventMappingSet* set,
                                  const EventMapping& commandMapping, int position);

    ~SingleEventLiveMappingEngine() override;

    mapping::PresetListModel* getPresetList() { return adapter->getPresetList(); }
    const EventMapping& getMapping() const noexcept { return commandMapping; }
    EventMappingSet* getSet() const noexcept { return set; }

    /** A clone of the learnt event, or an empty holder. */
    EventPtr getLearntEvent() const { return learntEvent; }

    /** The installed trial mapping's event (empty when none). */
    const EventPtr& getInstalledEvent() const noexcept { return installedEvent; }

    const juce::String& getName() const noexcept { return name; }

    /** Stores the name and renames the installed trial mapping. */
    void setName (const juce::String& text);

    /** Reads the edited mapping again; a single-event one counts as the installed trial mapping from now
        on and its preset is loaded. Nothing for a new mapping. */
    void loadExistingMapping();

    /** The entry of every incoming event (ignored while a question is on screen). */
    void eventReceived (const Event& event);

    /** Moves the commands to the device channel and installs the learnt event again there. */
    void setTargetDevice (int device);

    /** Gives the installed trial mapping the selected preset's parameters. */
    void presetChanged();

    /** Asks about the conflicts and returns; confirmed gets whether the window may close (false when the
        user cancels; "Re-assign" removes them), at once when nothing conflicts. Events are not learnt
        while the question is up. The question is the engine's: deleting the engine takes it down, and
        confirmed never comes (a plug-in's host may delete the editor while it is up). */
    void confirmConflicts (std::function<void (bool)> confirmed);

    /** Whether the default question box is up. */
    bool isAsking() const noexcept { return question.isShowing(); }

    /** Removes the trial mapping, restores the conflicts and the edited mapping, and stops learning; always
        true. */
    bool revert();

    /** The window's answer is given: from now on no event is learnt and nothing is installed, so events
        still on their way from the driver thread, a held burst and the window's late notices leave the set
        as the answer left it. */
    void stopLearning() noexcept;

    /** False once revert or stopLearning ran. */
    bool isLearning() const noexcept { return learning; }

    /** Removes every recorded conflict from the set. */
    void removeConflictingMappings();

    /** The mappings the learnt event drives besides the trial mapping. */
    const std::vector<MappingConflict>& getConflicts() const noexcept { return conflicts; }

    void setClock (Clock newClock) { clock = std::move (newClock); }

    /** How long after a learnt event a further one is held back, and learnt when that time has passed
        without another (500 ms by default). Message thread only. */
    void setBurstInterval (int milliseconds) noexcept { burstMs = juce::jmax (1, milliseconds); }

    /** Replaces the question function (by default a warning box of the engine's own: "Assign"/"Cancel"
        for a set without shared events, "Add"/"Re-assign"/"Cancel" otherwise). */
    void setQuestionFunction (AskFunction function) { askQuestion = std::move (function); }

    /** Learns the held event and stops the timer. */
    void timerCallback() override;

    /** The two questions' messages for the conflicts' control texts. */
    static juce::String sharedConflictMessage (const juce::StringArray& texts);
    static juce::String exclusiveConflictMessage (const juce::String& text);

private:
    SingleEventLiveMappingEngineAdapter* adapter;
    EventMappingSet* set;
    EventPtr learntEvent;
    EventPtr installedEvent;
    EventMapping commandMapping;
    juce::String name;
    int index;
    EventMapping previousMapping;
    mapping::PresetParameters previousParameters;
    juce::String previousName;
    std::vector<MappingConflict> conflicts;
    bool installedIsPrevious = false;
    bool previousWithdrawn = false;
    bool listening = true;
    bool learning = true;
    uint32_t lastLearnTime = 0;
    int32_t burstMs = 500;
    EventPtr pendingEvent;
    Clock clock = [] { return juce::Time::getMillisecondCounter(); };
    AskFunction askQuestion;
    program::OwnedAlerts question;
    std::shared_ptr<bool> token = std::make_shared<bool> (true);

    void learn (const Event& event);
    void withdraw();
    void install();
    EventMapping trialMapping (const EventPtr& event) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SingleEventLiveMappingEngine)
};

} // namespace control
