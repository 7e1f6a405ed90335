#pragma once

#include "midi/MidiEventPin.h"
#include "midi/MidiPresetListModel.h"
#include "mididevices/MidiEvent.h"

#include "control/EventMapping.h"
#include "mapping/circuit/Chip.h"
#include "mapping/learn/LiveMapper.h"
#include "mapping/learn/SingleEventLiveMappingEngine.h"
#include "mapping/learn/SingleEventMappingWindow.h"
#include "mapping/presets/MappingPreset.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

namespace control
{
class EventMappingSet;
} // namespace control

namespace midi
{

/** The MIDI answers to the single-event learn engine: the MIDI presets that suit the learnt event, and the
    preset named before a learn (the control's catalogue preset), selected when listed. Message thread. */
class MidiSingleEventLiveMappingEngineAdapter : public control::SingleEventLiveMappingEngineAdapter
{
public:
    /** Over the preset list (not owned), without a preset name. */
    explicit MidiSingleEventLiveMappingEngineAdapter (MidiPresetListModel* list) noexcept : presetList (list)
    {
    }

    mapping::PresetListModel* getPresetList() override { return presetList; }

    /** The list keeps the presets that suit a MIDI event; nothing for any other event. */
    void eventChanged (const control::Event& event) override;

    /** Selects the mapping's preset and loads the parameters into it. */
    void loadMapping (const control::EventMapping& mapping,
                      const mapping::PresetParameters& parameters) override;

    /** The selected preset's parameters, with its Auto MIDI OUT state; false, the parameters untouched,
        when no preset is selected. */
    bool getPresetParameters (mapping::PresetParameters& parameters) override;

    bool hasPresetToSelect() override { return presetName.isNotEmpty(); }

    /** Selects the first listed preset of that name; nothing when none is listed. */
    void selectPresetToSelect() override;

    void setPresetName (const juce::String& name) { presetName = name; }
    const juce::String& getPresetName() const noexcept { return presetName; }

private:
    MidiPresetListModel* presetList;
    juce::String presetName;

    JUCE_DECLARE_NON_COPYABLE (MidiSingleEventLiveMappingEngineAdapter)
};

/** The learn window of one MIDI event: the single-event mapping window as it is. Message thread. */
class MidiSingleEventMappingWindow : public control::SingleEventMappingWindow
{
public:
    MidiSingleEventMappingWindow (control::SingleEventLiveMappingEngine* learnEngine,
                                  const juce::String& title, const juce::String& message,
                                  const control::ChannelChoices& deviceChoices);
    ~MidiSingleEventMappingWindow() override;

    /** The number of these windows alive. Any thread. */
    static int getInstanceCount() noexcept { return instanceCount.load(); }

private:
    static std::atomic<int> instanceCount;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiSingleEventMappingWindow)
};

/** Learns one MIDI event for one command, in its window or over a host component's modal loop. While it
    is wired between a controller's event queue and its mapping set, every event on "input" goes on to
    "output" at once, on the driver thread; the latest one is copied under a small lock and handed to the
    engine on the message thread, which installs it as a trial mapping. Lives for one learn; close its
    window before deleting it.

    Threads: process on the thread that carries the event; everything else on the message thread (preset
    notices from other threads come over through a posted message). */
class MidiSingleEventLiveMapper : public control::LiveMapper,
                                  public mapping::Chip,
                                  public juce::ChangeListener,
                                  private juce::AsyncUpdater,
                                  public mapping::MappingPresetListener,
                                  public juce::MessageListener
{
public:
    /** A learn of the command mapping at position (-1: a new mapping) in the set (not owned), which has a
        control centre. */
    MidiSingleEventLiveMapper (control::EventMappingSet& set, const control::EventMapping& commandMapping,
                               int position);

    /** Ends a learn over the host still under way (taking back what it did not learn, ended never
        called), deletes the engine, the adapter and the list, then the option editors of every MIDI preset.
        The window must be closed. */
    ~MidiSingleEventLiveMapper() override;

    mapping::ChipPin* getInputPin() override { return input; }
    mapping::ChipPin* getOutputPin() override { return output; }

    /** Titles the window with the control's label, shows the learnt event or the prompt, styles it and
        loads the edited mapping. */
    juce::Component* createWindow (juce::Component* lookAndFeelSource) override;

    /** Deletes the window, if any. */
    void closeWindow() override;

    /** Stores the host component and puts it in its modal state (no loop of its own) unless it is the
        foremost modal component already (false: no learn). The first learnt event ends that state with 1.
        When the host's own code ended it first, whatever was learnt meanwhile (an event already on its way)
        is taken back: nothing stays mapped. ended comes once the state has ended, unless the mapper went
        first. */
    bool setWindow (juce::Component* host, std::function<void()> ended) override;

    /** The trial mapping installed at the first learnt event stays: nothing more to add. */
    void finishLearning() override {}

    /** The preset the learnt event's list selects, when it lists one of that name. */
    void setPresetToSelect (const juce::String& name) override { adapter->setPresetName (name); }

    /** An event on "input": it goes on to "output" at once; the latest reaches the engine on the message
        thread. The thread that carries the event. */
    void process (mapping::ChipPin* pin) override;

    /** The engine learnt an event: the window shows it, and the host's loop ends with 1. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** The selected preset gets its option editors, then the engine its parameters. */
    void presetChanged (const mapping::MappingPreset* preset) override;
    void presetOptionChanged (const mapping::MappingPreset*) override {}

    /** Code 0: presetChanged on the message thread. */
    void handleMessage (const juce::Message& message) override;

    control::SingleEventLiveMappingEngine& getEngine() noexcept { return *engine; }
    MidiSingleEventLiveMappingEngineAdapter& getAdapter() noexcept { return *adapter; }
    MidiPresetListModel& getPresetList() noexcept { return *presetList; }
    MidiSingleEventMappingWindow* getWindow() const noexcept { return window.get(); }

    /** The window's message for a learnt event, at most the 2048 characters an alert window keeps. */
    static juce::String eventMessage (const control::Event& event);

    /** The window's message before an event is learnt. */
    static juce::String promptMessage();

private:
    MidiEventPin* input;
    MidiEventPin* output;
    std::unique_ptr<MidiPresetListModel> presetList;
    std::unique_ptr<MidiSingleEventLiveMappingEngineAdapter> adapter;
    std::unique_ptr<control::SingleEventLiveMappingEngine> engine;
    std::unique_ptr<MidiSingleEventMappingWindow> window;
    juce::Component::SafePointer<juce::Component> host;
    bool endedByLearn = false;
    bool learningOverHost = false;
    std::shared_ptr<bool> token = std::make_shared<bool> (true);

    juce::SpinLock latestLock;
    MidiEvent latest{MidiEventPin::emptyEvent()};

    void handleAsyncUpdate() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiSingleEventLiveMapper)
};

} // namespace midi
