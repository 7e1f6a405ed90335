#pragma once

#include "control/Control.h"
#include "control/ControlAddress.h"
#include "control/Controllable.h"
#include "foundation/core/Ref.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace control
{

class ControlEntry;
class OldControlRegistry;

/** The base of every engine object with controls: a catalogue of its own named, numbered controls, a
    Control-space address (family and device) of its own, and the default command path along the chain.

    A derived class calls setAddress, then adds its controls, then registers with the control centre, all
    in its constructor on the message thread. After that the controls only are read: commands and value
    queries may come on any thread at once, and the catalogue serves them without locks. The destructor
    unregisters nothing; owners keep the chain and the centre's catalogue consistent themselves. */
class Controlled : public Controllable
{
public:
    /** No controls, family 0, device 0, an empty name; next is the next controllable of the chain (may be
        null). Message thread. */
    explicit Controlled (Controllable* next = nullptr);
    ~Controlled() override;

    /** Sets the family and device channels and the name used for the controls added afterwards. Message
        thread, before adding controls. */
    void setAddress (uint32_t family, uint32_t device, const juce::String& name);

    /** The family, device and name given to setAddress. Any thread. */
    void getAddress (uint32_t& family, uint32_t& device, juce::String& name) const;

    /** Replaces the next controllable of the chain. Message thread. */
    void setNextControllable (Controllable* next) noexcept;

    /** Registers a control: its Control-space address (this object's family and device, group 0, the
        control id), the description and a reference to the adapter; returns the address. Direction is
        ControlInfo::Direction::in, out or inOut. Message thread, during construction. */
    ControlAddress addControl (const core::Ref<Control>& adapter, uint32_t controlId,
                               const juce::String& name, const juce::String& label, int32_t direction,
                               bool hidden = false);

    /** Registers an output-only Trigger control without adapter, for events the object reports; returns
        its address. Message thread, during construction. */
    ControlAddress addOutputTrigger (uint32_t controlId, const juce::String& name, const juce::String& label,
                                     bool hidden = false);

    /** Registers an application command as an Application-space control of this object, whose adapter
        invokes the command on this object (which then overrides perform to carry it out). Message thread,
        during construction. */
    void addApplicationCommand (const juce::ApplicationCommandInfo& command);

    /** Posts the current value of every output control to the control centre. Any thread. */
    void sendAllStates();

    /** The number of controls. Any thread. */
    int getNumControls() const override;

    /** The description of the index-th control, in the order added; false past the end. Any thread. */
    bool getControlInfo (int index, ControlInfo& info) const override;

    /** Walks the chain from this object: the first enabled controllable that knows the address and
        reports it enabled applies the command. The walk stops at the end of the chain, when it comes back
        to this object, or after 101 controllables. The caller's thread. */
    bool performCommand (const ControlCommand& command, const Modifiers& modifiers) override;

    /** Applies the command to the control with exactly its address: false when the object is disabled or
        has no such control. Normal value controls go through the control centre's soft take-over. The
        caller's thread. */
    bool applyCommand (const ControlCommand& command, const Modifiers& modifiers) override;

    /** The next controllable of the chain. Any thread. */
    Controllable* getNextControllable() const override;

    /** The description of the control with exactly the address, disabled when the object is. Any thread. */
    bool getControlInfo (const ControlAddress& address, ControlInfo& info) const override;

    /** The value from the control's output adapter, a Trigger for Trigger controls without one; false
        otherwise. Any thread. */
    bool getValue (const ControlAddress& address, ControlValue& value) const override;

    /** Copies the entry's description into out. Any thread. */
    virtual void copyControlInfo (ControlInfo& out, const ControlEntry& entry) const;

    /** The object's catalogue of its own controls. Any thread. */
    const OldControlRegistry& getCatalogue() const noexcept;

    /** The number of controlled objects alive in the process. Any thread. */
    static int getInstanceCount() noexcept { return instanceCount.load (std::memory_order_relaxed); }

private:
    struct Record;
    std::unique_ptr<Record> record;

    static std::atomic<int> instanceCount;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Controlled)
};

} // namespace control
