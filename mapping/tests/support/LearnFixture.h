#pragma once

#include "mapping/keyboard/KeyboardEventMappingSet.h"
#include "mapping/keyboard/KeyboardPresetRegistry.h"
#include "mapping/tests/support/KeyboardFixture.h"

#include "control/ControlEntry.h"

namespace learn_testing
{

/** The fixture's deck with its Fire control declared silent: learning it keeps the keys away from their
    mappings. */
class QuietDeck : public keyboard_testing::Deck
{
protected:
    void copyControlInfo (control::ControlInfo& out, const control::ControlEntry& entry) const override
    {
        Deck::copyControlInfo (out, entry);
        if (out.address == fire)
            out.alertSound = false;
    }
};

/** A real centre over the quiet deck, and the circuits' plugin. */
struct QuietKeyboard
{
    keyboard_testing::KeyboardSingletons singletons;
    mapped::Plugin plugin;
    QuietDeck deck;
    control::ControlCenter centre;
    torvane_program::AliasRegistry aliases;

    QuietKeyboard()
    {
        mapping::PresetCircuit::setPlugin (&plugin);
        centre.registerControllable (deck);
        centre.setRootControllable (&deck);
        aliases.registerControllable (deck);
        aliases.registrationFinished();
    }
    ~QuietKeyboard() { mapping::PresetCircuit::setPlugin (nullptr); }
};

/** Maps the key to the control in the set with the named keyboard preset. */
inline void mapKey (control::EventMappingSet& set, const control::ControlAddress& address, const char* key,
                    const char* presetName, const char* name = "")
{
    auto mapping = set.mappingForControl (address);
    mapping.addEvent (control::EventPtr (keyboard_testing::keyEvent (key).clone()));
    mapping::PresetParameters parameters;
    parameters.initFromPreset (control::KeyboardPresetRegistry::getInstance().findByName (presetName));
    set.insertMapping (mapping, parameters, -1);
    set.setMappingName (mapping, -1, name);
}

} // namespace learn_testing
