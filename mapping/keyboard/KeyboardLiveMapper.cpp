/*
 * Runs the learning of a key combination for one control. An event on the input pin is offered to
 * the engine and then sent on through the output pin, while the engine's change callback shows
 * what was learnt in the window. closeWindow ends only the window; the engine lives as long as the
 * learner.
 */
#include "mapping/keyboard/KeyboardLiveMapper.h"

#include "mapping/keyboard/KeyboardEventMappingSet.h"

#include "control/ChannelChoices.h"
#include "control/ControlCenter.h"

namespace control
{

KeyboardLiveMapper::KeyboardLiveMapper (KeyboardEventMappingSet& set, const EventMapping& commandMapping,
                                        int position)
    : LiveMapper (set.getControlCenter()), input (new KeyboardEventPin (this)),
      output (new KeyboardEventPin (this))
{
    addInputPin ("input", input, input->getDefaultValueText());
    addOutputPin ("output", output);

    // Built in the order of use: the adapter takes the preset list, and the engine takes the
    // adapter.
    presetList = std::make_unique<KeyboardPresetListModel> (set.getControlCenter(), commandMapping);
    adapter = std::make_unique<KeyboardSingleEventLiveMappingEngineAdapter> (presetList.get());
    engine = std::make_unique<SingleEventLiveMappingEngine> (adapter.get(), &set, commandMapping, position);
    engine->addChangeListener (this);
}

KeyboardLiveMapper::~KeyboardLiveMapper()
{
    // Taken down in the reverse order, window first, because each was given a plain pointer to the
    // next: window to engine, engine to adapter, adapter to preset list.
    closeWindow();
    engine->removeChangeListener (this);
    engine.reset();
    adapter.reset();
    presetList.reset();

    // The presets belong to the shared registry and stay after this learner, so their option
    // editors are cleared here.
    auto& registry = KeyboardPresetRegistry::getInstance();
    for (int i = 0; i < registry.getCount(); ++i)
        if (auto* preset = registry.getAt (i))
            preset->clearOptionEditors();
}

juce::String KeyboardLiveMapper::eventMessage (const Event& event)
{
    return TRANS ("Keyboard event") + TRANS (":") + " " + event.getDescription (true);
}

juce::Component* KeyboardLiveMapper::createWindow (juce::Component* lookAndFeelSource)
{
    auto* centre = getControlCenter();
    const auto& commandMapping = engine->getMapping();
    const auto control = centre != nullptr ? commandMapping.describeControl (*centre) : juce::String();

    const auto title = TRANS ("Keyboard control mapping for") + " \"" + control + "\"";
    const auto learnt = engine->getLearntEvent();
    const auto message =
        learnt.isEmpty() ? TRANS ("Please press a key combination") + "..." : eventMessage (*learnt);

    ChannelChoices choices;
    if (centre != nullptr)
        centre->fillChannelChoices (commandMapping, choices);

    window = std::make_unique<KeyboardSingleEventMappingWindow> (engine.get(), title, message, choices);
    applyLookAndFeel (*window, lookAndFeelSource);
    // Loaded after the window exists, since changeListenerCallback shows nothing without one.
    engine->loadExistingMapping();
    return window.get();
}

void KeyboardLiveMapper::closeWindow()
{
    // The destructor calls this again after the learn window's callback has closed the window, so
    // a null window must be accepted.
    if (window != nullptr)
        window->setLookAndFeel (nullptr);
    window.reset();
}

void KeyboardLiveMapper::process (mapping::ChipPin* pin)
{
    if (pin != input)
        return;

    const KeyboardEvent event (input->getEvent());
    engine->eventReceived (event);
    output->setEvent (event);
}

void KeyboardLiveMapper::changeListenerCallback (juce::ChangeBroadcaster*)
{
    const auto learnt = engine->getLearntEvent();
    if (window != nullptr && !learnt.isEmpty())
        window->showMessage (eventMessage (*learnt));
}

} // namespace control
