#include "midi/MidiControllerMapping.h"
#include "midi/io/MidiInputs.h"

#include "control/ControlCenter.h"
#include "control/ControllerDocument.h"
#include "control/ControllerInfo.h"
#include "control/EventPtr.h"

#include <vector>

namespace midi
{

std::atomic<int> MidiControllerMapping::instanceCount{0};

namespace
{
    const juce::CriticalSection& deliveryLock()
    {
        return MidiInputs::getInstance().getRouting().getDeliveryLock();
    }

    /** The seven connections, in the order they are made. */
    template <typename Step>
    void forEachConnection (MidiEventQueue& queue, MidiEventMappingSet& inputs, MidiOutMappingSet& outputs,
                            MidiOutputEnabler& enabler, ControlStateBroadcaster& broadcaster,
                            MidiMessageInvoker& invoker, Step&& step)
    {
        step (queue.getOutputPin(), inputs.getInputPin());
        step (queue.getPlugStatePin(), *enabler.getPluggedPin());
        step (*outputs.getEnabledPin(), *enabler.getOutEnablingPin());
        step (*enabler.getOutEnabledPin(), *invoker.getEnablingPin());
        step (*outputs.getOutputPin(), *invoker.getMidiBufferPin());
        step (*broadcaster.getNameOutputPin(), *invoker.getMidiOutputPin());
        step (*broadcaster.getEnablingOutputPin(), *outputs.getEnablingInputPin());
    }
} // namespace

MidiControllerMapping::MidiControllerMapping (control::ControlCenter* controlCentre,
                                              control::AliasTranslator* translator)
    : MidiControllerMapping (controlCentre, translator,
                             new MidiEventMappingSet (controlCentre, &deliveryLock()),
                             new MidiOutMappingSet (controlCentre))
{
}

MidiControllerMapping::MidiControllerMapping (control::ControlCenter* controlCentre,
                                              control::AliasTranslator* translator,
                                              MidiEventMappingSet* inputSet, MidiOutMappingSet* outputSet)
    : ControllerMapping (inputSet, outputSet, translator), centre (controlCentre), inputs (inputSet),
      outputs (outputSet), enabler (new MidiOutputEnabler()),
      broadcaster (new ControlStateBroadcaster (controlCentre)), queue (new MidiEventQueue())
{
    if (centre != nullptr)
        centre->addModifierListener (queue.get());
    queue->getOutputPin().connect (&inputs->getInputPin());
    queue->getHiResPin().addListener (this);
    invoker = new MidiMessageInvoker (controlCentre);

    int made = 0;
    forEachConnection (*queue, *inputs, *outputs, *enabler, *broadcaster, *invoker,
                       [&] (mapping::ChipPin& from, mapping::ChipPin& to)
                       {
                           if (made++ > 0)
                               from.connect (&to);
                           if (made == 5)
                               outputs->setMessageInvoker (invoker.get());
                       });
    queue->getPlugStatePin().addListener (this);
    queue->getEnablingInputPin().addListener (this);
    inputs->setOutputMappingSet (outputs);
    ++instanceCount;
}

MidiControllerMapping::~MidiControllerMapping()
{
    if (centre != nullptr)
        centre->removeModifierListener (queue.get());
    queue->getHiResPin().removeListener (this);
    queue->getPlugStatePin().removeListener (this);
    queue->getEnablingInputPin().removeListener (this);
    outputs->setMessageInvoker (nullptr);
    {
        // The device may still be delivering through the queue: events walk these pins under the lock.
        const juce::ScopedLock delivering (deliveryLock());
        forEachConnection (*queue, *inputs, *outputs, *enabler, *broadcaster, *invoker,
                           [] (mapping::ChipPin& from, mapping::ChipPin& to) { from.disconnect (&to); });
    }
    queue = nullptr;
    invoker = nullptr;
    enabler = nullptr;
    broadcaster = nullptr;
    --instanceCount;
}

void MidiControllerMapping::learnMapping (const control::ControlAddress&, int, juce::Component*) {}

void MidiControllerMapping::sendControlState (const control::ControlState& state)
{
    outputs->getInputPin()->setState (state);
}

void MidiControllerMapping::controllerBound()
{
    updateModifierEvents();
    if (auto bound = getController())
        if (auto* document = bound->getDocument())
        {
            const auto hiRes = document->getInfo().getPropertyValue (control::ControllerInfo::hiRes);
            // Only "on" and "off" read; any other text leaves the pin, and writes nothing back.
            queue->getHiResPin().setValueText (hiRes.isEmpty() ? juce::String ("off") : hiRes, true);
        }
    handInput();
    if (centre != nullptr)
        centre->sendAllStates();
}

void MidiControllerMapping::handInput()
{
    if (auto input = queue->getActiveInput())
        inputs->applyFourteenBitTable (*input);
}

void MidiControllerMapping::mappingChanged (const control::EventMappingSet* set)
{
    updateModifierEvents();
    ControllerMapping::mappingChanged (set);
}

void MidiControllerMapping::updateModifierEvents()
{
    if (centre == nullptr)
        return;

    std::vector<control::EventPtr> events;
    for (const auto& address : centre->getModifierAddresses())
    {
        control::EventMapping query;
        query.addCommand (control::ControlCommand (address));
        const int matching = inputs->getMappingCount (query);
        for (int i = 0; i < matching; ++i)
        {
            control::EventMapping found;
            inputs->getMapping (query, i, found);
            if (const auto* first = found.getFirstEvent())
                events.emplace_back (first->clone());
        }
        if (matching == 0)
            centre->resetModifier (address.getModifier());
    }

    const juce::ScopedLock delivering (deliveryLock());
    queue->getModifierDecorator().setExcludedEvents (events);
}

void MidiControllerMapping::pinTraversed (const mapping::ChipPin* pin)
{
    if (pin == &queue->getHiResPin())
    {
        juce::String text;
        pin->getValueText (text);
        if (auto bound = getController())
            if (auto* document = bound->getDocument())
            {
                auto info = document->getInfo();
                info.setPropertyValue (control::ControllerInfo::hiRes, text);
                document->setInfo (info);
            }
    }
    else if (pin == &queue->getPlugStatePin() || pin == &queue->getEnablingInputPin())
        handInput();
}

} // namespace midi
