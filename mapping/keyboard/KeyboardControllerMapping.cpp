/*
 * Routes key events from the pool to the mapping set, and to a learner while a learn window is
 * open. learnMapping reconnects the pins and returns, and the callback it leaves with
 * runLearnWindow restores the routing when the window ends.
 */
#include "mapping/keyboard/KeyboardControllerMapping.h"

#include "mapping/keyboard/KeyboardLiveMapper.h"

#include "control/ControlCenter.h"

namespace control
{

KeyboardControllerMapping::KeyboardControllerMapping (ControlCenter* centre, AliasTranslator* translator)
    : ControllerMapping (new KeyboardEventMappingSet (centre), nullptr, translator),
      pool (new KeyboardEventPool())
{
    pool->getOutputPin().connect (&getKeyboardMappings().getInputPin());
}

KeyboardControllerMapping::~KeyboardControllerMapping()
{
    // Must come first: the end callback of an open window reconnects the pool to the set and uses
    // both, so the disconnect below has to follow it.
    endLearnWindow();
    pool->getOutputPin().disconnect (&getKeyboardMappings().getInputPin());
    pool = nullptr;
}

void KeyboardControllerMapping::learnMapping (const ControlAddress& control, int position,
                                              juce::Component* lookAndFeelSource)
{
    auto& set = getKeyboardMappings();
    const auto commandMapping = set.mappingForControl (control);

    core::Ref<KeyboardLiveMapper> mapper (new KeyboardLiveMapper (set, commandMapping, position));
    auto* window = mapper->createWindow (lookAndFeelSource);
    window->addKeyListener (pool.get());

    // While the window is open the keys go to the learner; a control that sounds alerts keeps being
    // played by them, through the learner.
    const auto* centre = set.getControlCenter();
    // Decided once and captured by the callback, so that the disconnect there matches the connect
    // made here.
    const bool keysPlayOn = centre != nullptr && commandMapping.isAlertControl (*centre);
    auto& poolOutput = pool->getOutputPin();
    // The direct connection goes, otherwise a key would reach the set as well as the learner, and
    // reach it twice where keysPlayOn is true.
    poolOutput.disconnect (&set.getInputPin());
    poolOutput.connect (mapper->getInputPin());
    if (keysPlayOn)
        mapper->getOutputPin()->connect (&set.getInputPin());

    learning = mapper;
    window->setAlwaysOnTop (true);
    window->toFront (true);
    // Until the window ends its modal state (see runLearnWindow).
    runLearnWindow (*window, lookAndFeelSource,
                    [this, mapper, window, keysPlayOn]() mutable
                    {
                        learning = nullptr;
                        auto& mappings = getKeyboardMappings();
                        auto& output = pool->getOutputPin();
                        if (keysPlayOn)
                            mapper->getOutputPin()->disconnect (&mappings.getInputPin());
                        output.disconnect (mapper->getInputPin());
                        output.connect (&mappings.getInputPin());
                        // The listener is removed while the window still exists, as closeWindow
                        // deletes it.
                        window->removeKeyListener (pool.get());
                        mapper->closeWindow();
                        mapper = nullptr;
                    });
}

} // namespace control
