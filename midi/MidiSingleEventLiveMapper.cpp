/*
 * Learns a single MIDI event for a command mapping, either in its own window or over a host
 * component made modal. Events enter at the input pin, are copied, go to the learning engine on
 * the message thread and are passed on through the output pin. The engine reports back through
 * changeListenerCallback, which shows the event in the window or ends the host's modal state. The
 * adapter links the engine to the preset list, and a change of preset returns to the engine
 * through presetChanged. The list, adapter and engine are built in that order and released in
 * reverse, as each points to the one before.
 */
#include "midi/MidiSingleEventLiveMapper.h"
#include "midi/MidiMappingPreset.h"
#include "midi/MidiPresetRegistry.h"

#include "control/ChannelChoices.h"
#include "control/ControlCenter.h"
#include "control/EventMappingSet.h"
#include "mapping/presets/PresetParameters.h"

namespace midi
{

namespace
{
    /** The code of the message that carries a preset change over to the message thread. */
    constexpr int presetChangedCode = 0;

    /** The longest message an alert window keeps. */
    constexpr int longestMessage = 2048;

    // Carries no preset, only the code: the receiver reads the selected preset when the message
    // arrives, so a selection that changed meanwhile is the one used.
    struct CodeMessage : juce::Message
    {
        explicit CodeMessage (int c) : code (c) {}
        const int code;
    };
} // namespace

//==============================================================================
void MidiSingleEventLiveMappingEngineAdapter::eventChanged (const control::Event& event)
{
    // An event of another kind leaves the list's filter as it was.
    if (const auto* midiEvent = dynamic_cast<const MidiEvent*> (&event))
        presetList->filterForEvent (*midiEvent);
}

void MidiSingleEventLiveMappingEngineAdapter::loadMapping (const control::EventMapping& mapping,
                                                           const mapping::PresetParameters& parameters)
{
    presetList->setMapping (mapping, parameters);
}

bool MidiSingleEventLiveMappingEngineAdapter::getPresetParameters (mapping::PresetParameters& parameters)
{
    auto* preset = presetList->getSelectedPreset();
    // Without a selected preset the parameters are left untouched and the caller gets false.
    if (preset == nullptr)
        return false;
    parameters.initFromPreset (preset);
    // Only a MIDI preset with an extra option editor adds its automatic MIDI out, on top of the
    // values just taken from the preset.
    if (auto* midiPreset = dynamic_cast<MidiMappingPreset*> (preset);
        midiPreset != nullptr && midiPreset->hasExtraOptionEditor())
        midiPreset->storeAutoMidiOut (parameters);
    return true;
}

void MidiSingleEventLiveMappingEngineAdapter::selectPresetToSelect()
{
    // A name that no preset has keeps the current selection.
    if (auto* named = presetList->findPresetByName (presetName))
        presetList->setSelectedPreset (named);
}

//==============================================================================
std::atomic<int> MidiSingleEventMappingWindow::instanceCount{0};

MidiSingleEventMappingWindow::MidiSingleEventMappingWindow (
    control::SingleEventLiveMappingEngine* learnEngine, const juce::String& title,
    const juce::String& message, const control::ChannelChoices& deviceChoices)
    : control::SingleEventMappingWindow (learnEngine, title, message, deviceChoices)
{
    ++instanceCount;
}

MidiSingleEventMappingWindow::~MidiSingleEventMappingWindow()
{
    --instanceCount;
}

//==============================================================================
MidiSingleEventLiveMapper::MidiSingleEventLiveMapper (control::EventMappingSet& set,
                                                      const control::EventMapping& commandMapping,
                                                      int position)
    : LiveMapper (set.getControlCenter()), input (new MidiEventPin (this)), output (new MidiEventPin (this))
{
    addInputPin ("input", input, input->getDefaultValueText());
    addOutputPin ("output", output);

    // The set must have a control centre, because the preset list is built from a reference to it.
    jassert (set.getControlCenter() != nullptr);
    presetList = std::make_unique<MidiPresetListModel> (*set.getControlCenter(), commandMapping);
    presetList->addListener (this);
    adapter = std::make_unique<MidiSingleEventLiveMappingEngineAdapter> (presetList.get());
    engine = std::make_unique<control::SingleEventLiveMappingEngine> (adapter.get(), &set, commandMapping,
                                                                      position);
    // Listening starts only when the list, adapter and engine all exist, as the callbacks use them
    // without checking.
    engine->addChangeListener (this);
}

MidiSingleEventLiveMapper::~MidiSingleEventLiveMapper()
{
    jassert (window == nullptr);
    closeWindow();
    // A pending update would call the engine, which is released below.
    cancelPendingUpdate();

    // Deleted while its learn over the host is under way: the learn ends unanswered, and what came in
    // without ending it is taken back.
    if (auto* hostComponent = host.getComponent(); learningOverHost && hostComponent != nullptr)
    {
        // Dropped before the modal state ends: the host's callback holds a weak pointer to it and
        // returns at once when it has expired, without touching this mapper.
        token.reset();
        if (!endedByLearn)
            engine->revert();
        // Asks whether the host is modal at all, not only whether it is the foremost, so a host
        // beneath another modal component is released too.
        if (hostComponent->isCurrentlyModal (false))
            hostComponent->exitModalState (0);
    }

    // Both broadcasters lose their listener before anything is freed, so no change is reported to
    // a mapper that is half taken down.
    presetList->removeListener (this);
    engine->removeChangeListener (this);
    engine.reset();
    adapter.reset();
    presetList.reset();

    // The presets belong to a registry shared by the process and outlive this mapper, so the
    // option editors that presetChanged had them create are cleared here.
    auto& registry = MidiPresetRegistry::getInstance();
    for (int i = 0; i < registry.getCount(); ++i)
        if (auto* preset = registry.getAt (i))
            preset->clearOptionEditors();
}

juce::String MidiSingleEventLiveMapper::eventMessage (const control::Event& event)
{
    return (TRANS ("MIDI event") + TRANS (":") + " " + event.getDescription (true))
        .substring (0, longestMessage);
}

juce::String MidiSingleEventLiveMapper::promptMessage()
{
    return TRANS ("Please move a MIDI control") + "...";
}

juce::Component* MidiSingleEventLiveMapper::createWindow (juce::Component* lookAndFeelSource)
{
    auto* centre = getControlCenter();
    const auto& commandMapping = engine->getMapping();
    juce::String label;
    // The label comes from the first command only; without a centre or a command the title shows
    // empty quotes.
    if (centre != nullptr && !commandMapping.getCommands().empty())
        label = centre->getControlLabel (commandMapping.getCommands().front().getAddress());

    const auto title = TRANS ("MIDI control mapping for") + " \"" + label + "\"";
    const auto learnt = engine->getLearntEvent();
    // An event learnt before the window opened is shown at once in place of the prompt.
    const auto message = learnt.isEmpty() ? promptMessage() : eventMessage (*learnt);

    control::ChannelChoices choices;
    if (centre != nullptr)
        centre->fillChannelChoices (commandMapping, choices);

    window = std::make_unique<MidiSingleEventMappingWindow> (engine.get(), title, message, choices);
    applyLookAndFeel (*window, lookAndFeelSource);
    // Called once the window is stored, since changeListenerCallback writes only to a window that
    // exists. The mapper keeps ownership of the window it returns, until closeWindow.
    engine->loadExistingMapping();
    return window.get();
}

void MidiSingleEventLiveMapper::closeWindow()
{
    // The window lets go of the look and feel before it is deleted. Calling this again without a
    // window does nothing, which the destructor relies on.
    if (window != nullptr)
        window->setLookAndFeel (nullptr);
    window.reset();
}

bool MidiSingleEventLiveMapper::setWindow (juce::Component* hostComponent, std::function<void()> ended)
{
    host = hostComponent;
    // With no host, or one that is already the foremost modal component, nothing is started and
    // the ended function is not called. The host is stored even so.
    if (hostComponent == nullptr || juce::Component::getCurrentlyModalComponent() == hostComponent)
        return false;

    hostComponent->enterModalState (
        true,
        juce::ModalCallbackFunction::create (
            [this, alive = std::weak_ptr<bool> (token), ended = std::move (ended)] (int)
            {
                // Must come before any use of the captured mapper, which may have been deleted
                // while the host was still modal.
                if (alive.expired())
                    return;
                learningOverHost = false;
                // Messages go on being dispatched between the end of the host's
                // state and this answer; a note learnt meanwhile came after the
                // host's own end.
                if (!endedByLearn)
                    engine->revert();
                // Last: it may delete this mapper.
                if (ended)
                    ended();
            }),
        false);
    // The callback that clears this flag runs later, after the modal state has ended. While it is
    // set, the destructor knows it has a learn to break off.
    learningOverHost = true;
    return true;
}

void MidiSingleEventLiveMapper::process (mapping::ChipPin* pin)
{
    if (pin != input)
        return;

    // The pin's own event is rewritten by the next send: the update reads this copy.
    MidiEvent copy (input->getEvent());
    {
        const juce::SpinLock::ScopedLockType held (latestLock);
        // Only the newest event is kept: if two arrive before the message thread runs its update,
        // the engine sees the second alone, while both still leave through the output.
        latest = copy;
    }

    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();

    // Sent on the calling thread whether or not the learn takes the event, so the mapper does not
    // interrupt the stream.
    output->send (copy);
}

void MidiSingleEventLiveMapper::handleAsyncUpdate()
{
    // The learnt event has ended the host's loop: a later event dispatched before the loop has wound up
    // (held back by the engine no longer than its burst interval) would replace the answer given.
    if (endedByLearn)
        return;
    MidiEvent taken (MidiEventPin::emptyEvent());
    {
        // The spin lock covers the copy alone; the engine is called after its release, so a thread
        // delivering events never spins while the engine works.
        const juce::SpinLock::ScopedLockType held (latestLock);
        taken = latest;
    }
    engine->eventReceived (taken);
}

void MidiSingleEventLiveMapper::changeListenerCallback (juce::ChangeBroadcaster*)
{
    const auto learnt = engine->getLearntEvent();
    if (window != nullptr && !learnt.isEmpty())
        window->showMessage (eventMessage (*learnt));

    if (auto* hostComponent = host.getComponent();
        hostComponent != nullptr && juce::Component::getCurrentlyModalComponent() == hostComponent)
    {
        // Set before the state ends, so the host's callback keeps the learnt event instead of
        // reverting it, and handleAsyncUpdate turns later events away.
        endedByLearn = true;
        hostComponent->exitModalState (1);
    }
}

void MidiSingleEventLiveMapper::presetChanged (const mapping::MappingPreset*)
{
    // From another thread the call is repeated through handleMessage on the message thread, as the
    // editors below are components. The preset passed in is not used; the selected one is read
    // afresh.
    if (!juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        postMessage (new CodeMessage (presetChangedCode));
        return;
    }

    auto* preset = presetList->getSelectedPreset();
    if (preset == nullptr)
        return;

    // The editors are made before the engine hears of the change, so they exist by the time it
    // reacts.
    for (int i = 0; i < preset->getOptionCount(); ++i)
        preset->getOrCreateOptionEditor (i);
    if (preset->hasExtraOptionEditor())
        preset->getExtraOptionEditor();
    engine->presetChanged();
}

void MidiSingleEventLiveMapper::handleMessage (const juce::Message& message)
{
    // Messages of another type or code are ignored.
    if (const auto* coded = dynamic_cast<const CodeMessage*> (&message);
        coded != nullptr && coded->code == presetChangedCode)
        presetChanged (presetList->getSelectedPreset());
}

} // namespace midi
