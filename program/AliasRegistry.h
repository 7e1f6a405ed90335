#pragma once

#include "control/AliasTranslator.h"
#include "control/ControlAddress.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <map>

namespace control
{
class ControlInfo;
} // namespace control

namespace torvane_program
{

/** The program's alias translator: every control of the running system under its readable alias, and the
    alias shown for every address. Filled once on the message thread at start-up; after that any thread
    may read it without a lock, and nothing may change it while others read. */
class AliasRegistry final : public control::AliasTranslator
{
public:
    /** Tells the owner text of an address, as the control centre's getOwnerName does: "[nil]" when no
        owner is known. */
    using OwnerLookup = std::function<juce::String (const control::ControlAddress&)>;

    /** An empty registry that takes the owner texts of the "fam(" aliases from the program's control
        centre (control::ControlCenter::getInstance) at registration. Message thread. */
    AliasRegistry();

    /** An empty registry that asks the lookup for the owner texts of the "fam(" aliases. Message
        thread. */
    explicit AliasRegistry (OwnerLookup ownerLookup);

    /** Any thread once filled. */
    bool findAddress (const juce::String& alias, control::ControlAddress& address) const override;

    /** Any thread once filled. */
    juce::String getAlias (const control::ControlAddress& address) const override;

    /** Registers the alias of each control the controllable describes, and for a control on device 1 the
        "[*]" form naming every device (and in family 5 the "[@]" form naming the current one). Message
        thread, at start-up. */
    void registerControllable (const control::Controllable& controllable) override;

    /** Message thread. */
    void addAlias (const juce::String& alias, const control::ControlAddress& address) override;

    /** Message thread. */
    void addSynonym (const juce::String& alias, const juce::String& existingAlias) override;

    /** Nothing to do. Message thread. */
    void registrationFinished() override {}

    /** Message thread, while nobody reads. */
    void clear() override;

    /** Every alias is equally likely. Any thread once filled. */
    void getRandomAddress (control::ControlAddress& address) const override;

    /** The alias of one control by its address's level: "app(", "mod(" or "reg(" with the name and ")",
        "fam(" owner ")[0x" device "]." name for a control of an engine object, "[nil]" for anything else.
        Any thread once filled. */
    juce::String makeAlias (const control::ControlInfo& description) const;

    /** The alias that names nothing. */
    static const juce::String nilAlias;

private:
    // Alias keys compare by code point, case-sensitively.
    struct AliasOrder
    {
        bool operator() (const juce::String& a, const juce::String& b) const noexcept
        {
            return a.compare (b) < 0;
        }
    };

    OwnerLookup ownerLookup;
    std::map<juce::String, control::ControlAddress, AliasOrder> addresses;
    std::map<control::ControlAddress, juce::String> aliases;

    juce::String ownerOf (const control::ControlAddress& address) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AliasRegistry)
};

} // namespace torvane_program
