/*
 * Keeps two ordered maps, one from alias to address and one from address to alias. Registration
 * asks a controllable for its control descriptions, turns each into a readable alias and enters it
 * in both maps, while a synonym goes into the first map only. Owner texts are looked up as the
 * aliases are built and become part of the stored text, so a later change of owner does not alter
 * an entry. Lookups read the maps without a lock.
 */
#include "program/AliasRegistry.h"

#include "control/Channel.h"
#include "control/ControlCenter.h"
#include "control/ControlInfo.h"
#include "control/Controllable.h"

#include <iterator>

namespace torvane_program
{

namespace
{
    // The one family with a current device: the focused pad's.
    constexpr uint32_t aliasFocusedFamily = 5;
} // namespace

const juce::String AliasRegistry::nilAlias ("[nil]");

AliasRegistry::AliasRegistry()
    : AliasRegistry (
          [] (const control::ControlAddress& address)
          {
              // The centre is fetched at each lookup, not at construction, so the registry can be
              // built before the centre exists.
              auto* centre = control::ControlCenter::getInstance();
              return centre != nullptr ? centre->getOwnerName (address) : nilAlias;
          })
{
}

AliasRegistry::AliasRegistry (OwnerLookup lookup) : ownerLookup (std::move (lookup)) {}

// On a miss the caller's address keeps its previous value.
bool AliasRegistry::findAddress (const juce::String& alias, control::ControlAddress& address) const
{
    const auto found = addresses.find (alias);

    if (found == addresses.end())
        return false;

    address = found->second;
    return true;
}

// An unknown address gives an empty string, not nilAlias.
juce::String AliasRegistry::getAlias (const control::ControlAddress& address) const
{
    const auto found = aliases.find (address);
    return found != aliases.end() ? found->second : juce::String();
}

void AliasRegistry::registerControllable (const control::Controllable& controllable)
{
    const int count = controllable.getNumControls();

    for (int i = 0; i < count; ++i)
    {
        control::ControlInfo description;

        if (!controllable.getControlInfo (i, description))
            continue;

        // A copy, because the device is overwritten below to form the wildcard addresses.
        auto address = description.address;
        addAlias (makeAlias (description), address);

        if (address.getSpace() != control::ControlAddress::Spaces::control ||
            address.getDevice() != control::Channel<control::Dev>::First)
            continue;

        // Built before the device changes, so the lookup sees the same address as in makeAlias. A
        // control "gain" on device 1 with owner "Amp" gets "fam(Amp)[0x1].gain" and then
        // "fam(Amp)[*].gain".
        const auto familyPrefix = "fam(" + ownerOf (address) + ")";

        address.setDevice (control::Channel<control::Dev>::All);
        addAlias (familyPrefix + "[*]." + description.name, address);

        if (address.getFamily() == aliasFocusedFamily)
        {
            address.setDevice (control::Channel<control::Dev>::Current);
            addAlias (familyPrefix + "[@]." + description.name, address);
        }
    }
}

void AliasRegistry::addAlias (const juce::String& alias, const control::ControlAddress& address)
{
    // A repeated alias or address replaces its earlier entry, so the last registration wins.
    addresses.insert_or_assign (alias, address);
    aliases.insert_or_assign (address, alias);
}

// The address map alone changes, so getAlias goes on showing the registered alias and never the
// synonym.
void AliasRegistry::addSynonym (const juce::String& alias, const juce::String& existingAlias)
{
    // An unknown alias names nothing: entering it would make both it and the synonym resolve to the
    // invalid address, and callers would take that for a hit.
    const auto found = addresses.find (existingAlias);

    if (found != addresses.end())
        addresses.insert_or_assign (alias, found->second);
}

void AliasRegistry::clear()
{
    addresses.clear();
    aliases.clear();
}

void AliasRegistry::getRandomAddress (control::ControlAddress& address) const
{
    const auto count = static_cast<int> (addresses.size());

    // nextInt needs a bound above zero; with nothing registered the caller's address stays as it
    // was.
    if (count == 0)
        return;

    const int k = juce::Random::getSystemRandom().nextInt (count);
    address = std::next (addresses.begin(), k)->second;
}

juce::String AliasRegistry::makeAlias (const control::ControlInfo& description) const
{
    using Types = control::ControlAddress::ChannelTypes;
    const auto& address = description.address;

    switch (address.level())
    {
    case Types::app:
        return "app(" + description.name + ")";
    case Types::mod:
        return "mod(" + description.name + ")";
    case Types::reg:
        return "reg(" + description.name + ")";
    case Types::ctl:
        // The device is in hexadecimal without padding: device 10 gives "[0xa]".
        return "fam(" + ownerOf (address) + ")[0x" +
               juce::String::toHexString (static_cast<int> (address.getDevice())) + "]." + description.name;
    default:
        return nilAlias;
    }
}

juce::String AliasRegistry::ownerOf (const control::ControlAddress& address) const
{
    // Calling an empty std::function would throw.
    if (ownerLookup == nullptr)
        return nilAlias;

    const auto owner = ownerLookup (address);
    return owner.isEmpty() ? nilAlias : owner;
}

} // namespace torvane_program
