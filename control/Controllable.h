#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdint>

namespace control
{

class ControlAddress;
class ControlCommand;
class ControlInfo;
class ControlValue;
class Modifiers;

/** Anything that a controller, a skin widget, a menu or the remote can drive. Controllables form one
    chain (each names the next one) along which commands travel until one applies them; the same chain
    serves JUCE's command targets, so application commands reach the same objects. The engine objects
    derive from Controlled; the control centre and the modifier and register banks from this class.

    Commands are performed on the caller's thread (message, MIDI or OSC thread); the enabled flag may be
    changed on the message thread meanwhile. */
class Controllable : public juce::ApplicationCommandTarget
{
public:
    /** Enabled. Any thread. */
    Controllable() noexcept;
    ~Controllable() override;

    /** The next controllable, as JUCE's next command target. Any thread. */
    juce::ApplicationCommandTarget* getNextCommandTarget() override;

    /** Appends the identifiers of this object's application commands (its Application-space controls with
        a non-zero identifier). Message thread. */
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;

    /** Fills the command's name, description, category and flags from the matching Application-space
        control when there is one, then calls adjustCommandInfo. Message thread, or the command's thread. */
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;

    /** Performs an application command as a Trigger command on its Application address. False when the
        object is disabled, and when the object is already performing on this thread (a command that
        comes back to the object it started from is refused instead of recursing). The command's thread. */
    bool perform (const InvocationInfo& info) override;

    /** The number of controls this object lists. Any thread. */
    virtual int getNumControls() const = 0;

    /** The description of the control at the index; false past the end. Any thread. */
    virtual bool getControlInfo (int index, ControlInfo& info) const = 0;

    /** Performs the command here or further along the chain; true when something applied it. The
        modifiers are the state under which it runs, handed on unchanged. The caller's thread. */
    virtual bool performCommand (const ControlCommand& command, const Modifiers& modifiers) = 0;

    /** Applies the command to one of this object's own controls; true when accepted. The caller's thread. */
    virtual bool applyCommand (const ControlCommand& command, const Modifiers& modifiers) = 0;

    /** The next controllable of the chain, or null. Any thread. */
    virtual Controllable* getNextControllable() const = 0;

    /** The description of the control at the address; false, info unchanged, when this object has none.
        Any thread. */
    virtual bool getControlInfo (const ControlAddress& address, ControlInfo& info) const = 0;

    /** The current value of the control at the address; false when this object cannot tell. Any thread. */
    virtual bool getValue (const ControlAddress& address, ControlValue& value) const = 0;

    /** Adjusts an application command's description at the end of getCommandInfo; does nothing here.
        Message thread. */
    virtual void adjustCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result);

    /** Whether the controllable that owns the address is enabled: here, this object's flag. Any thread. */
    virtual bool isEnabled (const ControlAddress& address) const;

    /** Enables or disables the object: a disabled object applies no command, reports its controls as
        disabled and performs no application command. Message thread. */
    void setEnabled (bool shouldBeEnabled) noexcept
    {
        enabled.store (shouldBeEnabled, std::memory_order_relaxed);
    }

    /** The object's enabled flag. Any thread. */
    bool isControllableEnabled() const noexcept { return enabled.load (std::memory_order_relaxed); }

    /** The number of controllables alive in the process. Any thread. */
    static int getInstanceCount() noexcept { return instanceCount.load (std::memory_order_relaxed); }

private:
    std::atomic<bool> enabled{true};

    static std::atomic<int> instanceCount;

    JUCE_DECLARE_NON_COPYABLE (Controllable)
};

} // namespace control
