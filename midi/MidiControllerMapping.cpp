/*
 * Wires one MIDI controller together and rewires it while a control is being learnt. Events run
 * from the queue to the input set; states run from the output set through the invoker to the
 * device, with the enabler and the broadcaster switching that path. A learn puts a mapper between
 * the queue and the input set and takes it out again when it ends. Events arrive on the driver
 * thread, so rewiring for a learn, unwiring at the end and replacing the modifier events happen
 * under the routing's delivery lock.
 */
#include "midi/MidiControllerMapping.h"
#include "midi/MidiEventSequenceLiveMapper.h"
#include "midi/MidiSingleEventLiveMapper.h"
#include "mididevices/MidiInputs.h"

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
        // The order matters to the constructor, which counts these steps: it skips the first and
        // acts after the fifth. A connection added or moved here needs that count checked; the
        // destructor undoes whatever is listed.
        step (queue.getOutputPin(), inputs.getInputPin());
        step (queue.getPlugStatePin(), *enabler.getPluggedPin());
        step (*outputs.getEnabledPin(), *enabler.getOutEnablingPin());
        step (*enabler.getOutEnabledPin(), *invoker.getEnablingPin());
        step (*outputs.getOutputPin(), *invoker.getMidiBufferPin());
        step (*broadcaster.getNameOutputPin(), *invoker.getMidiOutputPin());
        step (*broadcaster.getEnablingOutputPin(), *outputs.getEnablingInputPin());
    }
} // namespace

// Delegates so that each new set can be handed to the base, which deletes it, and also be kept
// here under its own type.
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
    // Made ahead of the others, which is why the loop below passes over the first step.
    queue->getOutputPin().connect (&inputs->getInputPin());
    queue->getHiResPin().addListener (this);
    invoker = new MidiMessageInvoker (controlCentre);

    int made = 0;
    forEachConnection (*queue, *inputs, *outputs, *enabler, *broadcaster, *invoker,
                       [&] (mapping::ChipPin& from, mapping::ChipPin& to)
                       {
                           // made is 0 at the first step, so only steps two to seven connect here.
                           // It reaches 5 once the output set is connected to the invoker's buffer
                           // pin, and the set gets its invoker at that point, before the
                           // broadcaster's two connections.
                           if (made++ > 0)
                               from.connect (&to);
                           if (made == 5)
                               outputs->setMessageInvoker (invoker.get());
                       });
    // Listening starts after the wiring, so nothing the wiring sends through these two pins
    // reaches pinTraversed.
    queue->getPlugStatePin().addListener (this);
    queue->getEnablingInputPin().addListener (this);
    inputs->setOutputMappingSet (outputs);
    ++instanceCount;
}

MidiControllerMapping::~MidiControllerMapping()
{
    // Must come first: a learn's wiring refers to this mapping and uses its queue and input set
    // when it is undone.
    endLearnWindow();
    if (centre != nullptr)
        centre->removeModifierListener (queue.get());
    queue->getHiResPin().removeListener (this);
    queue->getPlugStatePin().removeListener (this);
    queue->getEnablingInputPin().removeListener (this);
    // The output set outlives the invoker, since the base deletes it later, so it must let go of
    // the pointer before the invoker is released.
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

core::Ref<mapping::Chip> MidiControllerMapping::createLiveMapper (const control::EventMapping& working,
                                                                  int position) const
{
    // The catalogue lookup below needs the centre. The empty result makes both learn methods give
    // up before anything is wired.
    if (centre == nullptr)
        return {};
    // A control the catalogue names is learnt as the sequence of its events.
    if (working.hasCatalogName (*centre))
        return core::Ref<mapping::Chip> (new MidiEventSequenceLiveMapper (*inputs, working, position));
    return core::Ref<mapping::Chip> (new MidiSingleEventLiveMapper (*inputs, working, position));
}

MidiControllerMapping::LearnWiring::LearnWiring (MidiControllerMapping& owner, control::LiveMapper& mapper,
                                                 const control::EventMapping& working)
    : mapping (owner), learner (mapper)
{
    auto& decorator = mapping.queue->getModifierDecorator();
    // Remembers that this learn is the one switching the decorator off; if it was off already, the
    // destructor leaves it off.
    decoratorOff =
        working.getFirstCommand().getAddress().getSpace() == control::ControlAddress::Spaces::modifier &&
        decorator.isEnabled();
    // Kept in a member so that the destructor disconnects the very pin that was connected. The
    // centre is not null here, because createLiveMapper yields no mapper without one.
    target = working.isAlertControl (*mapping.centre) ? &mapping.inputs->getInputPin()
                                                      : &mapping.inputs->getInputModifiersOnlyPin();

    const juce::ScopedLock held (deliveryLock());
    if (decoratorOff)
        decorator.setEnabled (false);
    auto& output = mapping.queue->getOutputPin();
    // The direct path goes before the mapper comes in; otherwise an event would reach the input
    // set twice, once directly and once through the mapper.
    output.disconnect (&mapping.inputs->getInputPin());
    output.connect (learner.getInputPin());
    learner.getOutputPin()->connect (target);
}

MidiControllerMapping::LearnWiring::~LearnWiring()
{
    const juce::ScopedLock held (deliveryLock());
    if (decoratorOff)
        mapping.queue->getModifierDecorator().setEnabled (true);
    auto& output = mapping.queue->getOutputPin();
    learner.getOutputPin()->disconnect (target);
    output.disconnect (learner.getInputPin());
    output.connect (&mapping.inputs->getInputPin());
}

void MidiControllerMapping::learnMapping (const control::ControlAddress& address, int position,
                                          juce::Component* lookAndFeelSource)
{
    const auto working = inputs->mappingForControl (address);
    const auto chip = createLiveMapper (working, position);
    // An empty chip also casts to null, so a missing centre ends the learn here.
    auto* mapper = dynamic_cast<control::LiveMapper*> (chip.get());
    if (mapper == nullptr)
        return;

    // The window is made before the wiring, so a failure leaves the event path untouched and only
    // the mapper has to be closed.
    auto* window = mapper->createWindow (lookAndFeelSource);
    if (window == nullptr)
    {
        mapper->closeWindow();
        return;
    }

    // The wiring and the mapper last until the window ends its modal state (see runLearnWindow).
    auto wiring = std::make_shared<LearnWiring> (*this, *mapper, working);
    window->setVisible (true);
    window->toFront (true);
    runLearnWindow (*window, lookAndFeelSource,
                    [held = chip, mapper, wiring]() mutable
                    {
                        // The order is binding: undoing the wiring uses the mapper's pins,
                        // closeWindow needs the mapper alive, and held, which keeps it alive, goes
                        // last.
                        wiring.reset();
                        mapper->closeWindow();
                        held = nullptr;
                    });
}

std::unique_ptr<MidiControllerMapping::HostLearn>
MidiControllerMapping::learnMappingWithHost (const control::ControlAddress& address, juce::Component& host,
                                             const juce::String& presetName, std::function<void()> ended)
{
    auto working = inputs->mappingForControl (address);
    // Set before the mapper is made, since the mapper is built from this working mapping.
    working.setHasOutputMapping (true);
    const auto chip = createLiveMapper (working, -1);
    auto* mapper = dynamic_cast<control::LiveMapper*> (chip.get());
    if (mapper == nullptr)
        return nullptr;

    std::unique_ptr<HostLearn> learn (new HostLearn());
    learn->owner = this;
    learn->chip = chip;
    learn->mapper = mapper;
    learn->wiring = std::make_unique<LearnWiring> (*this, *mapper, working);
    if (presetName.isNotEmpty())
        mapper->setPresetToSelect (presetName);

    // The mapper calls back only while it lives, and the learn holds it.
    auto* const raw = learn.get();
    // The wiring is already in place at this point, so a refusal has to go through finish to
    // restore the direct path.
    if (!mapper->setWindow (&host,
                            [raw, ended = std::move (ended)]
                            {
                                // Runs before ended, so the caller's function finds the event path
                                // as it was before the learn.
                                raw->finish();
                                if (ended)
                                    ended();
                            }))
    {
        learn->finish();
        return nullptr;
    }
    return learn;
}

void MidiControllerMapping::HostLearn::finish()
{
    // The wiring doubles as the mark of a learn under way: once it is gone, a further call does
    // nothing.
    if (wiring == nullptr)
        return;
    mapper->finishLearning();
    wiring.reset();
}

MidiControllerMapping::HostLearn::~HostLearn()
{
    // Drops the wiring while the chip still holds the mapper whose pins it disconnects. The owner
    // is declared first and so released last, which keeps the mapping alive throughout.
    wiring.reset();
    chip = nullptr;
}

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
            // A document without the property counts as "off", so a setting left by a previously
            // bound controller does not carry over.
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
    // Without an active input there is nothing to apply the table to; the call is repeated on
    // binding and whenever the plug state or enabling pin is traversed.
    if (auto input = queue->getActiveInput())
        inputs->applyFourteenBitTable (*input);
}

void MidiControllerMapping::mappingChanged (const control::EventMappingSet* set)
{
    // Comes before the base's handling, so the excluded events already match the changed set when
    // the write-back is scheduled.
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
        // A query with only a command matches the mappings that target this modifier. A modifier
        // with two mappings adds the first event of each; one with none adds nothing and is reset
        // below.
        control::EventMapping query;
        query.addCommand (control::ControlCommand (address));
        const int matching = inputs->getMappingCount (query);
        for (int i = 0; i < matching; ++i)
        {
            control::EventMapping found;
            inputs->getMapping (query, i, found);
            // Cloned because found, which holds the event, ends with this pass of the loop. A
            // mapping without an event is skipped.
            if (const auto* first = found.getFirstEvent())
                events.emplace_back (first->clone());
        }
        // With no mapping left to change it from this controller, a modifier last set to 3, say,
        // would otherwise stay at 3.
        if (matching == 0)
            centre->resetModifier (address.getModifier());
    }

    // Taken only now, so incoming events wait for the exchange of the list and not for the search
    // through the mappings.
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
                // Works on a copy that is handed back whole through setInfo; changing the copy
                // alone would not reach the document. With no controller bound, the new state is
                // not stored.
                auto info = document->getInfo();
                info.setPropertyValue (control::ControllerInfo::hiRes, text);
                document->setInfo (info);
            }
    }
    else if (pin == &queue->getPlugStatePin() || pin == &queue->getEnablingInputPin())
        handInput();
}

} // namespace midi
