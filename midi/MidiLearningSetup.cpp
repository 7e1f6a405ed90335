/*
 * Presents the MIDI setup's mappings and controllers through the engine's learnable interfaces by
 * wrapping them on request, and unwraps them again when the engine passes them back. Wrappers are
 * made anew on each call, so two of them may stand for the same mapping. Change receivers are
 * served through one chip each, connected to the setup's change trigger. Most queries test that
 * the setup exists before they touch it.
 */
#include "midi/MidiLearningSetup.h"

namespace midi
{

core::Ref<torvane_engine::LearnableController> MidiLearnableControllerMapping::getController() const
{
    auto bound = mapping->getController();
    return bound != nullptr
               ? core::Ref<torvane_engine::LearnableController> (new MidiLearnableController (bound))
               : core::Ref<torvane_engine::LearnableController>();
}

std::unique_ptr<torvane_engine::LearnableControllerMapping::Learn>
MidiLearnableControllerMapping::learn (const control::ControlAddress& address, juce::Component& modal,
                                       const juce::String& hint, std::function<void()> ended)
{
    // Carries the host's learn object inside the engine's Learn type. The caller owns the result,
    // and destroying it destroys the host's learn object too.
    struct Held : Learn
    {
        std::unique_ptr<MidiControllerMapping::HostLearn> learn;
    };
    auto underway = mapping->learnMappingWithHost (address, modal, hint, std::move (ended));
    // A learn that did not start is passed on as null, not as an empty holder.
    if (underway == nullptr)
        return nullptr;
    auto held = std::make_unique<Held>();
    held->learn = std::move (underway);
    return held;
}

MidiLearningSetup::ChangeChip::ChangeChip (ChangeReceiver& target)
    : receiver (target), input (new mapping::TriggerPin (this))
{
    addInputPin ("input", input, {});
}

MidiLearningSetup::~MidiLearningSetup()
{
    // Unhooks the chips still registered before the map releases them. The test of exists() keeps
    // this from calling getInstance once the setup is gone.
    for (const auto& [receiver, chip] : receivers)
        if (MidiSetup::exists())
            MidiSetup::getInstance().getChangeTrigger()->disconnect (chip->getInput());
}

int MidiLearningSetup::getNumControllerMappings() const
{
    return MidiSetup::exists() ? MidiSetup::getInstance().getNumControllerMappings() : 0;
}

core::Ref<torvane_engine::LearnableControllerMapping>
MidiLearningSetup::getControllerMapping (int index) const
{
    // Without a setup the result is an empty reference, in line with the count of 0 from
    // getNumControllerMappings.
    if (!MidiSetup::exists())
        return {};
    auto mapping = MidiSetup::getInstance().getControllerMapping (index);
    return mapping != nullptr ? core::Ref<torvane_engine::LearnableControllerMapping> (
                                    new MidiLearnableControllerMapping (mapping))
                              : core::Ref<torvane_engine::LearnableControllerMapping>();
}

bool MidiLearningSetup::connectChangeTrigger (ChangeReceiver& receiver)
{
    // A receiver gets at most one chip, found by its address; a repeated call returns false and
    // leaves the first connection in place.
    if (receivers.count (&receiver) != 0)
        return false;
    core::Ref<ChangeChip> chip (new ChangeChip (receiver));
    MidiSetup::getInstance().getChangeTrigger()->connect (chip->getInput());
    // The map's reference holds the chip until the receiver is disconnected, and lets that call
    // find the pin to unhook.
    receivers[&receiver] = chip;
    return true;
}

void MidiLearningSetup::disconnectChangeTrigger (ChangeReceiver& receiver)
{
    const auto found = receivers.find (&receiver);
    if (found == receivers.end())
        return;
    // The pin is reached through the map entry, so disconnecting must precede the erase. The entry
    // goes even when the setup no longer exists.
    if (MidiSetup::exists())
        MidiSetup::getInstance().getChangeTrigger()->disconnect (found->second->getInput());
    receivers.erase (found);
}

core::Ref<torvane_engine::LearnableController>
MidiLearningSetup::duplicateController (torvane_engine::LearnableController& current,
                                        torvane_engine::LearnableControllerMapping& mapping)
{
    // The casts give null for objects of another kind; those, or an unset duplicate function,
    // yield an empty reference. The dereferences below need wrappers with something inside, which
    // holds for those made in this class, since each is built after a null test.
    auto* controller = dynamic_cast<MidiLearnableController*> (&current);
    auto* midiMapping = dynamic_cast<MidiLearnableControllerMapping*> (&mapping);
    if (!duplicate || controller == nullptr || midiMapping == nullptr)
        return {};
    auto copy = duplicate (*controller->getControllerRef(), *midiMapping->getMapping());
    return copy != nullptr
               ? core::Ref<torvane_engine::LearnableController> (new MidiLearnableController (copy))
               : core::Ref<torvane_engine::LearnableController>();
}

core::Ref<torvane_engine::LearnableController>
MidiLearningSetup::createCustomController (torvane_engine::LearnableControllerMapping& mapping)
{
    // Works as duplicateController does, but needs only the mapping: a foreign mapping, an unset
    // create function or a null result gives an empty reference.
    auto* midiMapping = dynamic_cast<MidiLearnableControllerMapping*> (&mapping);
    if (!create || midiMapping == nullptr)
        return {};
    auto made = create (*midiMapping->getMapping());
    return made != nullptr
               ? core::Ref<torvane_engine::LearnableController> (new MidiLearnableController (made))
               : core::Ref<torvane_engine::LearnableController>();
}

} // namespace midi
