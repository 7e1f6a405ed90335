#pragma once

#include "midi/MidiEventMappingSet.h"
#include "midi/MidiEventQueue.h"
#include "midi/MidiMessageInvoker.h"
#include "midi/MidiOutMappingSet.h"
#include "midi/MidiOutputChips.h"

#include "control/ControllerMapping.h"
#include "mapping/circuit/ChipPin.h"
#include "mapping/learn/LiveMapper.h"

#include <atomic>
#include <functional>
#include <memory>

namespace midi
{

/** The controller mapping of one MIDI controller, known by the name of its input device: its events go
    from the event queue through the input set, which performs their commands; the states handed to
    sendControlState go through the output set and the message invoker to the output device. It keeps the
    device's plug state, its input and output enabling and its high-resolution pairing consistent with the
    bound controller document ("HiRes").

    Threads: everything on the message thread but sendControlState (the control centre's state-out thread)
    and the events (the MIDI driver thread, through the queue and the input set). Replacing the
    decorator's list of modifier events holds the MIDI routing's delivery lock, which every event holds. */
class MidiControllerMapping : public control::ControllerMapping, private mapping::ChipPinListener
{
public:
    /** Builds the sets, the queue, the invoker, the output enabler and the state broadcaster and wires
        them; neither argument is owned. Message thread. */
    MidiControllerMapping (control::ControlCenter* centre, control::AliasTranslator* translator);

    /** Unwires and deletes the chips; the base deletes the sets. Message thread. */
    ~MidiControllerMapping() override;

    /** Learns the mapping of the control at position (-1: a new one) in the learn mapper's window, in its
        modal state (see ControllerMapping::learnMapping; returns at once): while it is open the queue's
       events go through the mapper (on to "input" for a control that sounds alerts, else to
       "inputModifiersOnly"), the modifier decorator off for a modifier address. A control the catalogue names
       is learnt as a sequence of events. Once it is closed the wiring is as before. Message thread. */
    void learnMapping (const control::ControlAddress& control, int position,
                       juce::Component* lookAndFeelSource) override;

    class HostLearn;

    /** Learns a new mapping of the control, mirrored to the output, over the host's modal state (entered
        without a loop of its own, so that a plug-in's host may delete the program meanwhile); the first
        learnt event ends that state and stays mapped, with the named preset when its list holds one. The
        learn is under way until the state ends, then ended comes on the message thread; deleting the
        learn first ends it at once (the wiring as before, ended never called). Null, with nothing left
        wired, when the host is modal already or the catalogue names the control. Message thread. */
    std::unique_ptr<HostLearn> learnMappingWithHost (const control::ControlAddress& control,
                                                     juce::Component& host, const juce::String& presetName,
                                                     std::function<void()> ended);

    /** MIDI controller documents. */
    int32_t getKind() const override { return Kinds::midi; }

    /** Restores the high-resolution state from the bound document, hands the active input to the input
        set and has every state re-sent. Message thread, inside setController. */
    void controllerBound() override;

    /** Puts the state on the output set's "input". The state-out thread. */
    void sendControlState (const control::ControlState& state) override;

    /** Resets the modifiers no mapping targets and the decorator's excluded events, then schedules the
        write-back. Message thread. */
    void mappingChanged (const control::EventMappingSet* set) override;

    /** Whether the input device is present. Message thread. */
    bool isPlugged() const noexcept { return queue->isPlugged(); }

    /** Has the queue set its plug state from its tablet-link flag (off for a device). Message thread. */
    void resetPlugState() { queue->resetPlugState(); }

    /** Whether the invoker has an open device or a virtual output to send to. Any thread. */
    bool hasMidiOutput() const { return invoker->hasOutput(); }

    mapping::StringPin& getMidiInputPin() const noexcept { return queue->getMidiInputPin(); }
    mapping::LogicPin& getMidiInputEnablingPin() const noexcept { return queue->getEnablingInputPin(); }
    mapping::LogicPin& getHiResPin() const noexcept { return queue->getHiResPin(); }
    mapping::LogicPin& getPlugStatePin() const noexcept { return queue->getPlugStatePin(); }
    MidiEventPin& getMidiEventOutputPin() const noexcept { return queue->getOutputPin(); }
    mapping::StringPin& getMidiOutputDeviceNamePin() const noexcept
    {
        return *broadcaster->getNameInputPin();
    }
    mapping::LogicPin& getMidiOutputEnablingPin() const noexcept
    {
        return *broadcaster->getEnablingInputPin();
    }
    mapping::TriggerPin& getAllTakeOverPin() const noexcept { return inputSet().getAllTakeOverPin(); }
    mapping::TriggerPin& getNoTakeOverPin() const noexcept { return inputSet().getNoTakeOverPin(); }

    /** The parts, for those that wire or inspect them. Message thread. */
    MidiEventMappingSet& inputSet() const noexcept { return *inputs; }
    MidiOutMappingSet& outputSet() const noexcept { return *outputs; }
    MidiEventQueue& getEventQueue() const noexcept { return *queue; }
    MidiMessageInvoker& getMessageInvoker() const noexcept { return *invoker; }
    MidiOutputEnabler& getOutputEnabler() const noexcept { return *enabler; }
    ControlStateBroadcaster& getStateBroadcaster() const noexcept { return *broadcaster; }

    /** The number of mappings alive. Any thread. */
    static int getInstanceCount() noexcept { return instanceCount.load(); }

private:
    control::ControlCenter* const centre;
    MidiEventMappingSet* const inputs;
    MidiOutMappingSet* const outputs;
    core::Ref<MidiOutputEnabler> enabler;
    core::Ref<ControlStateBroadcaster> broadcaster;
    core::Ref<MidiEventQueue> queue;
    core::Ref<MidiMessageInvoker> invoker;

    static std::atomic<int> instanceCount;

    MidiControllerMapping (control::ControlCenter* centre, control::AliasTranslator* translator,
                           MidiEventMappingSet* inputSet, MidiOutMappingSet* outputSet);

    /** The queue's output through a learn mapper for one learn, undone when it goes; both under the
        routing's delivery lock, so no event is half way through the rewiring. */
    class LearnWiring
    {
    public:
        LearnWiring (MidiControllerMapping& owner, control::LiveMapper& mapper,
                     const control::EventMapping& working);
        ~LearnWiring();

    private:
        MidiControllerMapping& mapping;
        control::LiveMapper& learner;
        mapping::ChipPin* target = nullptr;
        bool decoratorOff = false;

        JUCE_DECLARE_NON_COPYABLE (LearnWiring)
    };

public:
    /** A learn over a host's modal state (see learnMappingWithHost); holds its mapping. Message thread. */
    class HostLearn
    {
    public:
        ~HostLearn();

    private:
        friend class MidiControllerMapping;
        HostLearn() = default;
        void finish();

        core::Ref<MidiControllerMapping> owner;
        core::Ref<mapping::Chip> chip;
        control::LiveMapper* mapper = nullptr;
        std::unique_ptr<LearnWiring> wiring;

        JUCE_DECLARE_NON_COPYABLE (HostLearn)
    };

private:
    /** The learn mapper of the working mapping: the sequence mapper for a control the catalogue names, else
        the single-event mapper; null without a centre. */
    core::Ref<mapping::Chip> createLiveMapper (const control::EventMapping& working, int position) const;

    void pinTraversed (const mapping::ChipPin* pin) override;
    void updateModifierEvents();
    void handInput();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiControllerMapping)
};

} // namespace midi
