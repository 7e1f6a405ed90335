#pragma once

#include "mapping/keyboard/KeyboardEventPin.h"
#include "mapping/keyboard/KeyboardPresetRegistry.h"
#include "mapping/keyboard/KeyboardSingleEventLiveMappingEngineAdapter.h"
#include "mapping/keyboard/KeyboardSingleEventMappingWindow.h"
#include "mapping/learn/LiveMapper.h"
#include "mapping/learn/SingleEventLiveMappingEngine.h"
#include "mapping/circuit/Chip.h"

#include "control/EventMapping.h"

#include <juce_events/juce_events.h>

#include <memory>

namespace control
{

class KeyboardEventMappingSet;

/** Learns one key combination for one command: every key event on its "input" pin goes to the learn
    engine (which installs the trial mapping in the keyboard set) and on to its "output" pin; the window
    shows the learnt combination. Lives for one learn. Message thread only. */
class KeyboardLiveMapper : public LiveMapper, public mapping::Chip, public juce::ChangeListener
{
public:
    /** A learn of the command mapping at position (-1: a new mapping) in the set (not owned). */
    KeyboardLiveMapper (KeyboardEventMappingSet& set, const EventMapping& commandMapping, int position);

    /** Deletes the engine, the adapter and the list, then the option editors of every keyboard preset. */
    ~KeyboardLiveMapper() override;

    mapping::ChipPin* getInputPin() override { return input; }
    mapping::ChipPin* getOutputPin() override { return output; }

    /** Titles the window with the control, shows the learnt event or the prompt, styles it and loads the
        edited mapping. */
    juce::Component* createWindow (juce::Component* lookAndFeelSource) override;
    void closeWindow() override;

    /** A key event reached "input": the engine learns from it, and it goes on to "output". */
    void process (mapping::ChipPin* pin) override;

    /** The engine learnt an event: the window shows it. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    SingleEventLiveMappingEngine& getEngine() noexcept { return *engine; }
    KeyboardSingleEventMappingWindow* getWindow() const noexcept { return window.get(); }

    /** The window's message for a learnt event. */
    static juce::String eventMessage (const Event& event);

private:
    KeyboardEventPin* input;
    KeyboardEventPin* output;
    std::unique_ptr<KeyboardSingleEventMappingWindow> window;
    std::unique_ptr<KeyboardPresetListModel> presetList;
    std::unique_ptr<KeyboardSingleEventLiveMappingEngineAdapter> adapter;
    std::unique_ptr<SingleEventLiveMappingEngine> engine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardLiveMapper)
};

} // namespace control
