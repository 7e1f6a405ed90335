#pragma once

#include "control/ControlAddress.h"

#include <juce_core/juce_core.h>

namespace control
{

class Controllable;

/** Turns the readable alias of a control ("app(Preferences)", "mod(ShiftLogic)", "reg(Bank)",
    "fam(FocusedPad)[0x1].MediaName", with the device forms "[*]" and "[@]") into its control address and
    back. Skin documents, scripts, controller documents, the OSC remote and the random command tester name
    controls this way. Filled on the message thread at start-up and read afterwards from any thread without
    a lock; the owner deletes it as its concrete class. */
class AliasTranslator
{
public:
    /** On a hit copies the alias's address into address and returns true; otherwise false, address
        unchanged. Any thread once filled. */
    virtual bool findAddress (const juce::String& alias, ControlAddress& address) const = 0;

    /** The alias registered last for exactly this address, or "". Any thread once filled. */
    virtual juce::String getAlias (const ControlAddress& address) const = 0;

    /** Registers an alias for every control the controllable describes. Message thread, at start-up. */
    virtual void registerControllable (const Controllable& controllable) = 0;

    /** Makes the alias name the address, and the address be shown by the alias. Message thread. */
    virtual void addAlias (const juce::String& alias, const ControlAddress& address) = 0;

    /** Makes the alias name what the existing alias names; nothing when the existing alias is unknown.
        Message thread. */
    virtual void addSynonym (const juce::String& alias, const juce::String& existingAlias) = 0;

    /** Called when the start-up registration is over. Message thread. */
    virtual void registrationFinished() = 0;

    /** Forgets every alias. Message thread, while nobody reads. */
    virtual void clear() = 0;

    /** Copies the address of an alias picked at random into address; address unchanged when there is no
        alias. Any thread once filled. */
    virtual void getRandomAddress (ControlAddress& address) const = 0;

protected:
    AliasTranslator() = default;
    ~AliasTranslator() = default;
    AliasTranslator (const AliasTranslator&) = default;
    AliasTranslator& operator= (const AliasTranslator&) = default;
};

} // namespace control
