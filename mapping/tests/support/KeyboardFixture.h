/*
 * Sets up what keyboard mapping tests run on: a Deck of controls registered with a control centre
 * and an alias registry, a plugin set for the circuits, and a key state that tests write instead
 * of pressing keys. Keyboard ties the parts together and relies on member order for teardown.
 * HeldKeys stands apart and is created by the tests that need held keys.
 */
#pragma once

#include "mapping/keyboard/KeyboardControllerList.h"
#include "mapping/keyboard/KeyboardControllerMapping.h"
#include "mapping/keyboard/KeyboardPresetRegistry.h"
#include "mapping/keyboard/KeyboardState.h"
#include "mapping/mapped/Plugin.h"
#include "mapping/presets/PresetCircuit.h"

#include "program/AliasRegistry.h"

#include "control/ControlCenter.h"
#include "control/ControlInfo.h"
#include "control/Controlled.h"
#include "control/MethodValueControl.h"
#include "control/TriggerMethodInputControl.h"

#include <set>

namespace keyboard_testing
{

/** The keys held down in a test, read by the pool and the event sources in place of the keyboard. */
struct HeldKeys
{
    // Static because the captureless lambdas below can reach no instance; two HeldKeys alive
    // together therefore share one state, and the first to end removes the replacement for both.
    static inline std::set<int> keys;
    static inline int modifiers = 0;

    HeldKeys()
    {
        // The statics outlive each test, so keys left over from an earlier one are dropped before
        // the functions are installed.
        keys.clear();
        modifiers = 0;
        // Both functions read the statics at each call: after keys.insert (65), code 65 reads as
        // held and 66 does not, with no new replace.
        control::KeyboardState::replace ([] (int code) { return keys.count (code) > 0; },
                                         [] { return modifiers; });
    }
    ~HeldKeys() { control::KeyboardState::replace (nullptr, nullptr); }
};

/** Deletes the keyboard's process-wide registry and list at the end of a test, while the references they
    hold can still be released. */
struct KeyboardSingletons
{
    ~KeyboardSingletons()
    {
        // The list goes first, so the registry still exists while the list is torn down.
        control::KeyboardControllerList::deleteInstance();
        control::KeyboardPresetRegistry::deleteInstance();
    }
};

/** The controls the keyboard drives in the tests: one of each kind, family 9, device 1. */
class Deck : public control::Controlled
{
public:
    Deck()
    {
        using Direction = control::ControlInfo::Direction;
        setAddress (9, 1, "Deck");
        hold = addControl (new control::LogicMethodValueControl<Deck> (this, &Deck::getHeld, &Deck::setHeld),
                           1, "Hold", "Hold", Direction::inOut);
        count =
            addControl (new control::IntegerMethodValueControl<Deck> (this, &Deck::getCount, &Deck::setCount),
                        2, "Count", "Count", Direction::inOut);
        level =
            addControl (new control::NormalMethodValueControl<Deck> (this, &Deck::getLevel, &Deck::setLevel),
                        3, "Level", "Level", Direction::inOut);
        fire = addControl (new control::TriggerMethodInputControl<Deck> (this, &Deck::doFire), 4, "Fire",
                           "Fire", Direction::in);
        real = addControl (new control::RealMethodValueControl<Deck> (this, &Deck::getReal, &Deck::setReal),
                           5, "Speed", "Speed", Direction::inOut);
        text = addControl (new control::StringMethodValueControl<Deck> (this, &Deck::getText, &Deck::setText),
                           6, "Title", "Title", Direction::inOut);
        // Shares getter and setter with Hold but is output only: setHeld (true) makes both read
        // true.
        shown = addControl (new control::LogicMethodValueControl<Deck> (this, &Deck::getHeld, &Deck::setHeld),
                            7, "Shown", "Shown", Direction::out);
    }

    bool getHeld() const { return held; }
    void setHeld (bool on) { held = on; }
    int getCount() const { return counted; }
    void setCount (int value) { counted = value; }
    double getLevel() const { return levelValue; }
    void setLevel (double value) { levelValue = value; }
    // Counts instead of setting a flag, so a test can tell one trigger from two.
    void doFire() { ++fired; }
    double getReal() const { return realValue; }
    void setReal (double value) { realValue = value; }
    juce::String getText() const { return textValue; }
    void setText (const juce::String& value) { textValue = value; }

    // The addresses addControl returned, for tests to map or look up without rebuilding them from
    // ids.
    control::ControlAddress hold, count, level, fire, real, text, shown;
    bool held = false;
    int counted = 0;
    double levelValue = 0.0;
    int fired = 0;
    double realValue = 0.0;
    juce::String textValue;
};

/** A real centre and alias registry over the deck, and the circuits' plugin. */
struct Keyboard
{
    // Declared first and so destroyed last, after the registry, centre, deck and plugin. The
    // centre and aliases likewise go before the deck registered with them.
    KeyboardSingletons singletons;
    mapped::Plugin plugin;
    Deck deck;
    control::ControlCenter centre;
    torvane_program::AliasRegistry aliases;

    Keyboard()
    {
        mapping::PresetCircuit::setPlugin (&plugin);
        centre.registerControllable (deck);
        centre.setRootControllable (&deck);
        aliases.registerControllable (deck);
        // Follows the last registerControllable; a further controllable belongs above this line.
        aliases.registrationFinished();
    }
    // Runs before any member is destroyed, so the circuits never keep a pointer to a dead plugin.
    ~Keyboard() { mapping::PresetCircuit::setPlugin (nullptr); }

    juce::String alias (const control::ControlAddress& address) const { return aliases.getAlias (address); }
};

// Takes JUCE's key description, such as "shift + A", which gives the key code of A with the shift
// modifier.
inline control::KeyboardEvent keyEvent (const juce::String& description)
{
    return control::KeyboardEvent (juce::KeyPress::createFromDescription (description));
}

} // namespace keyboard_testing
