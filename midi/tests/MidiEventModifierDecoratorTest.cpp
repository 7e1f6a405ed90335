#include "midi/MidiEventModifierDecorator.h"

#include "mididevices/MidiEvent.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using control::ModifierKind;
using control::ModifierMask;

struct ShiftIsLogicOne
{
    ShiftIsLogicOne() { ModifierMask::setModifierKind (1, ModifierKind::Logic); }
};

midi::MidiEvent note (bool on, int number = 60, int velocity = 100)
{
    return midi::MidiEvent (on ? juce::MidiMessage::noteOn (1, number, (juce::uint8)velocity)
                               : juce::MidiMessage::noteOff (1, number));
}

// One step of a run: shift set, or an event decorated with the stamp it should come out with.
struct Step
{
    enum Kind
    {
        shiftOn,
        shiftOff,
        press,
        release,
        silentRelease,
        controller
    } kind;
    const char* stamp = "";
    int number = 60;
};

struct Case
{
    const char* name;
    std::vector<Step> steps;
    int heldAtEnd;
    bool enabled = true;
    bool excludeNote60 = false;
};

TEST (MidiEventModifierDecorator, StampsNotesWithTheModifiersOfTheirPress)
{
    const ShiftIsLogicOne shift;
    using S = Step;

    const Case cases[] = {
        {"no modifier: a note-on passes unstamped", {{S::press}}, 1},
        {"shift on at the press stamps its release after shift went",
         {{S::shiftOn}, {S::press, "ML1"}, {S::shiftOff}, {S::release, "ML1"}},
         0},
        {"a pad pressed before shift is released to the mapping of its press",
         {{S::press}, {S::shiftOn}, {S::release}, {S::press, "ML1", 61}},
         1},
        {"a note-on of velocity 0 releases like a note-off",
         {{S::shiftOn}, {S::press, "ML1"}, {S::shiftOff}, {S::silentRelease, "ML1"}},
         0},
        {"a lone note-off under shift takes the current mask", {{S::shiftOn}, {S::release, "ML1"}}, 0},
        {"presses of two notes are told apart",
         {{S::press, "", 61},
          {S::shiftOn},
          {S::press, "ML1", 62},
          {S::shiftOff},
          {S::release, "", 61},
          {S::release, "ML1", 62}},
         0},
        {"other messages take the current mask and leave no record",
         {{S::shiftOn}, {S::controller, "ML1"}, {S::shiftOff}, {S::controller}},
         0},
        {"an excluded event is never stamped",
         {{S::shiftOn}, {S::press}, {S::release}, {S::press, "ML1", 61}},
         1,
         true,
         true},
        {"disabled, nothing is stamped or recorded",
         {{S::shiftOn}, {S::press}, {S::shiftOff}, {S::release}, {S::release}},
         0,
         false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        midi::MidiEventModifierDecorator decorator;
        decorator.setEnabled (c.enabled);
        if (c.excludeNote60)
        {
            std::vector<control::EventPtr> excluded;
            excluded.emplace_back (new midi::MidiEvent (note (true)));
            decorator.setExcludedEvents (excluded);
        }

        int index = 0;
        for (const auto& step : c.steps)
        {
            SCOPED_TRACE (index++);
            midi::MidiEvent event (juce::MidiMessage::controllerEvent (1, 7, 64));
            switch (step.kind)
            {
            case S::shiftOn:
                decorator.setLogicModifier (1, true);
                continue;
            case S::shiftOff:
                decorator.setLogicModifier (1, false);
                continue;
            case S::press:
                event = note (true, step.number);
                break;
            case S::release:
                event = note (false, step.number);
                break;
            case S::silentRelease:
                event = note (true, step.number, 0);
                break;
            case S::controller:
                break;
            }
            const auto unstampedKey = event.getKey();
            const bool stamped = decorator.decorate (event);
            EXPECT_EQ (event.getModifiers().toString(), step.stamp);
            EXPECT_EQ (stamped, juce::String (step.stamp).isNotEmpty());
            EXPECT_EQ (stamped, event.getKey() != unstampedKey);
        }
        EXPECT_EQ (decorator.getHeldPressCount(), c.heldAtEnd);
    }
}

TEST (MidiEventModifierDecorator, StateModifiersStampTheirValue)
{
    ModifierMask::setModifierKind (1, ModifierKind::Logic);
    ModifierMask::setModifierKind (2, ModifierKind::State);
    midi::MidiEventModifierDecorator decorator;
    decorator.setStateModifier (2, 5);
    decorator.setLogicModifier (1, true);

    auto event = note (true);
    EXPECT_TRUE (decorator.decorate (event));
    EXPECT_EQ (event.getModifiers().toString(), "ML1, MS2=5");

    decorator.setStateModifier (2, 0);
    decorator.setLogicModifier (1, false);
    EXPECT_TRUE (decorator.getCurrentModifiers().isEmpty());
}

TEST (MidiEventModifierDecorator, IsDeletedThroughItsBase)
{
    const ShiftIsLogicOne shift;
    std::unique_ptr<control::EventModifierDecorator> owned (new midi::MidiEventModifierDecorator());
    owned->setLogicModifier (1, true);
    auto event = note (true);
    EXPECT_TRUE (owned->decorate (event));
    EXPECT_TRUE (std::has_virtual_destructor_v<control::EventModifierDecorator>);
    owned.reset();
}

} // namespace
