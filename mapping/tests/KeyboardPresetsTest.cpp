/*
 * Checks the built-in keyboard presets first as stored documents and registry entries, then by
 * what a bound key does to the deck's controls. For the second part Played binds one key to a
 * control through a preset with given values; pressing and releasing change the set of held keys
 * and dispatch the key, and the test reads the deck afterwards. Presets come from one shared
 * registry, so option values loaded into a preset outlast the list that loaded them. Tests that
 * need the singletons without a Keyboard hold a KeyboardSingletons object.
 */
#include "mapping/keyboard/KeyboardEventMappingSet.h"
#include "mapping/keyboard/KeyboardPresetDocuments.h"
#include "mapping/keyboard/KeyboardPresetRegistry.h"
#include "mapping/tests/support/KeyboardFixture.h"
#include "mapping/tests/support/SteppedTimer.h"

#include "mapping/circuit/Metronom.h"
#include "mapping/graph/GraphObjectModel.h"
#include "mapping/mapped/CircuitDocumentCheck.h"

#include "foundation/tests/support/GoldenFile.h"

#include <gtest/gtest.h>

namespace
{

using control::KeyboardPresetRegistry;
using keyboard_testing::HeldKeys;
using keyboard_testing::Keyboard;

TEST (KeyboardPresets, EveryDocumentBuildsWhole)
{
    const keyboard_testing::KeyboardSingletons singletons;
    const std::pair<const char*, juce::String> documents[] = {
        {"Trigger Button", control::keyboard_documents::triggerButton()},
        {"Holder Button", control::keyboard_documents::holderButton()},
        {"Toggler Button", control::keyboard_documents::togglerButton()},
        {"Inc.-Dec. Button", control::keyboard_documents::incDecButton()},
        {"Inc. Button", control::keyboard_documents::incButton()},
        {"Dec. Button", control::keyboard_documents::decButton()},
        {"Direct Button", control::keyboard_documents::directButton()},
        {"Direct Integer Button", control::keyboard_documents::directIntegerButton()},
    };
    // The check returns a list of problems. Comparing the joined text with an empty string prints
    // the problems themselves when a document fails.
    for (const auto& [name, text] : documents)
        EXPECT_EQ (mapped::checkCircuitDocument (text, name).joinIntoString ("\n"), "") << name;
}

// All documents go into one text, each under a line with its name, which is compared with a single
// stored file. Reordering this list changes the text just as an edited document does.
TEST (KeyboardPresets, EveryDocumentIsWrittenByteForByteAsStored)
{
    const std::pair<const char*, juce::String> documents[] = {
        {"triggerButton", control::keyboard_documents::triggerButton()},
        {"holderButton", control::keyboard_documents::holderButton()},
        {"togglerButton", control::keyboard_documents::togglerButton()},
        {"incDecButton", control::keyboard_documents::incDecButton()},
        {"incButton", control::keyboard_documents::incButton()},
        {"decButton", control::keyboard_documents::decButton()},
        {"directButton", control::keyboard_documents::directButton()},
        {"directIntegerButton", control::keyboard_documents::directIntegerButton()},
    };
    juce::String text;
    for (const auto& [name, document] : documents)
        text << "== " << name << "\n" << document << "\n";
    EXPECT_TRUE (testing_support::matchesGolden (
        juce::File (SELKIRT_TEST_DATA_DIR).getChildFile ("golden/keyboard-presets.xml"), text));
}

TEST (KeyboardPresets, AreRegisteredInOrderWithTheirIdsAndFoundByExactName)
{
    const keyboard_testing::KeyboardSingletons singletons;
    const auto& registry = KeyboardPresetRegistry::getInstance();

    const juce::StringArray expected ({"Trigger Button", "Holder Button", "Toggler Button",
                                       "Inc.-Dec. Button", "Inc. Button", "Dec. Button", "Direct Button",
                                       "Direct Integer Button"});
    // Asserted and not merely expected, because the loop dereferences the preset at each index.
    ASSERT_EQ (registry.getCount(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE (expected[i]);
        const auto* preset = registry.getAt (i);
        EXPECT_EQ (preset->getName(), expected[i]);
        // Ids follow the order of registration without gaps, from 26 for the first to 33 for
        // Direct Integer Button at index 7. A preset inserted in the middle would shift the ids
        // after it.
        EXPECT_EQ (preset->getId().getValue(), uint64_t (26 + i));
        EXPECT_EQ (registry.findById (preset->getId()), preset);
        EXPECT_EQ (preset->getInputKind(), 1);
    }
    // Index 8 is one past the last preset. Lookups that find nothing give a null pointer, whether
    // by index, id or name, and names have to match in case too.
    EXPECT_EQ (registry.getAt (8), nullptr);
    EXPECT_EQ (registry.findById (lube::Id()), nullptr);
    EXPECT_EQ (registry.findByName ("Holder Button"), registry.getAt (1));
    EXPECT_EQ (registry.findByName ("Normal Inc. Button"), nullptr);
    EXPECT_EQ (registry.findByName ("holder button"), nullptr);
    EXPECT_EQ (registry.findByName (""), nullptr);
}

TEST (KeyboardPresets, EachControlKindIsOfferedThePresetsThatSuitIt)
{
    Keyboard k;
    // The last three addresses are offered nothing: two controls of the deck that no keyboard
    // preset suits, and an address that the deck does not list here.
    const std::pair<control::ControlAddress, const char*> cases[] = {
        {k.deck.hold, "Holder Button,Toggler Button"},
        {k.deck.count, "Inc.-Dec. Button,Direct Integer Button"},
        {k.deck.level, "Inc. Button,Dec. Button,Direct Button"},
        {k.deck.fire, "Trigger Button"},
        {k.deck.real, ""},
        {k.deck.text, ""},
        {control::ControlAddress (control::ControlAddress::controlTag, 9, 1, 99), ""},
    };

    for (const auto& [address, offered] : cases)
    {
        SCOPED_TRACE (offered);
        control::EventMapping mapping;
        // The mapping has a command but no key, so the choice of presets rests on the control
        // alone.
        mapping.addCommand (control::ControlCommand (address));
        control::KeyboardPresetListModel list (&k.centre, mapping);
        list.filterForControl();
        juce::StringArray names;
        // Ids are turned back into names, so a failure is readable and the order of the offer is
        // checked along with its content.
        for (const auto& id : list.getPresetIds())
            names.add (KeyboardPresetRegistry::getInstance().findById (id)->getName());
        EXPECT_EQ (names.joinIntoString (","), offered);
    }
}

TEST (KeyboardPresets, AnUntouchedDirectIntegerButtonSavesOne)
{
    Keyboard k;
    auto* preset = KeyboardPresetRegistry::getInstance().findByName ("Direct Integer Button");
    ASSERT_NE (preset, nullptr);
    // The preset object is shared through the registry and may still hold values from earlier use.
    // Clearing it first makes the saved 1 its default.
    preset->clearOptionEditors();
    mapping::PresetParameters saved;
    preset->saveParameters (saved);
    EXPECT_EQ (saved.getObjectParameters ("action").at ("integer"), "1");

    // Loading a mapping's values selects its preset in the learn list and loads them.
    control::EventMapping mapping;
    mapping.addCommand (control::ControlCommand (k.deck.count));
    control::KeyboardPresetListModel list (&k.centre, mapping);
    mapping::PresetParameters stored;
    stored.setPreset (preset);
    stored.setObjectParameters ("action", {{"integer", "-7"}});
    // The values are read back from the preset and not from the list, so finding -7 there shows
    // that setMapping wrote them into the shared object.
    list.setMapping (stored);
    EXPECT_EQ (list.getSelectedPreset(), preset);
    mapping::PresetParameters again;
    preset->saveParameters (again);
    EXPECT_EQ (again.getObjectParameters ("action").at ("integer"), "-7");
    // Takes the -7 out of the shared preset again, so that later tests do not find it.
    preset->clearOptionEditors();
}

// A keyboard set over the deck, with one key bound through a preset and its values.
struct Played
{
    HeldKeys held;
    Keyboard k;
    core::Ref<control::KeyboardEventMappingSet> set{new control::KeyboardEventMappingSet (&k.centre)};
    control::KeyboardEvent key{juce::KeyPress ('k')};

    // Values are grouped by the name of the circuit's object and then by key, as in action,
    // integer, -3. The mapping gets a clone of the key, which leaves the member free to be
    // dispatched by press and release.
    void bind (const control::ControlAddress& target, const char* presetName,
               const mapping::ObjectParameterMap& values)
    {
        mapping::PresetParameters parameters;
        parameters.setPreset (KeyboardPresetRegistry::getInstance().findByName (presetName));
        parameters.setObjectParameterMap (values);
        auto mapping = set->mappingForControl (target);
        mapping.addEvent (control::EventPtr (key.clone()));
        set->insertMapping (mapping, parameters, -1);
    }
    // Press and release dispatch the very same event and differ only in the held keys. The set
    // must therefore be changed before the dispatch, or a press would look like a release.
    void press()
    {
        HeldKeys::keys.insert ('k');
        set->dispatchEvent (key);
    }
    void release()
    {
        HeldKeys::keys.erase ('k');
        set->dispatchEvent (key);
    }
    // Call it after bind, and only for a preset whose graph has an object named metronom, since
    // neither lookup is checked. The result is null if that object is of another class, so callers
    // assert it.
    mapping::Metronom* metronom() const
    {
        const auto* circuit =
            const_cast<control::KeyboardEventMappingSet&> (*set).getCircuit().getCircuitOf (key);
        const auto object = circuit->getGraph()->findObjectByName ("metronom");
        return dynamic_cast<mapping::Metronom*> (static_cast<mapping::Chip*> (object->getEngineObject()));
    }
};

TEST (KeyboardPresets, ATriggerButtonRepeatsOnlyWithARepeatTime)
{
    // With a repeat time of 100 and a start time of 500, a key held until 1000 fires once on the
    // press and then at 500, 600, 700, 800, 900 and 1000, which makes 7. A repeat time of 0 leaves
    // the single shot of the press.
    for (const auto& [repeat, firedAfterHold] : {std::pair ("0", 1), std::pair ("100", 7)})
    {
        SCOPED_TRACE (repeat);
        Played p;
        p.bind (
            p.k.deck.fire, "Trigger Button",
            {{"metronom", {{"Repeat Time", repeat}, {"Start Time", "500"}, {"Repeat Acceleration", "0"}}}});
        mapping_testing::SteppedTimer timer;
        auto* metronom = p.metronom();
        ASSERT_NE (metronom, nullptr);
        // Set before the press, so that the whole hold runs on stepped time and does not depend on
        // the real clock.
        metronom->setTimerSeam (&timer);

        p.press();
        EXPECT_EQ (p.k.deck.fired, 1);
        timer.advanceTo (*metronom, 1000.0);
        p.release();
        // Two more seconds after the release must add nothing, which shows that letting go stops
        // the repeats.
        timer.advanceTo (*metronom, 3000.0);
        EXPECT_EQ (p.k.deck.fired, firedAfterHold);
        // The timer is declared after p and destroyed before it, so the metronom must give up its
        // pointer first.
        metronom->setTimerSeam (nullptr);
    }
}

TEST (KeyboardPresets, LogicPresetsHoldOrToggleTheControl)
{
    struct Case
    {
        const char* preset;
        const char* invert;
        std::vector<bool> afterPressReleasePressRelease;
    };
    // A holder follows the key, and inverting it swaps the two states. A toggler changes on the
    // press; inverted, it changes on the release, which gives false, true, true, false.
    const Case cases[] = {
        {"Holder Button", "off", {true, false, true, false}},
        {"Holder Button", "on", {false, true, false, true}},
        {"Toggler Button", "off", {true, true, false, false}},
        {"Toggler Button", "on", {false, true, true, false}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.preset) + " invert " + c.invert);
        Played p;
        p.bind (p.k.deck.hold, c.preset, {{"invert", {{"on", c.invert}}}});
        std::vector<bool> seen;
        for (int step = 0; step < 4; ++step)
        {
            // Even steps press and odd steps release, so four steps cover two full strokes, enough
            // to see a toggler return to its first state.
            step % 2 == 0 ? p.press() : p.release();
            seen.push_back (p.k.deck.held);
        }
        EXPECT_EQ (seen, c.afterPressReleasePressRelease);
    }
}

TEST (KeyboardPresets, ValuePresetsStepAndSetTheirControls)
{
    {
        Played p;
        p.bind (p.k.deck.count, "Inc.-Dec. Button", {{"action", {{"integer", "-3"}}}});
        p.press();
        // The release must not take a second step, which would give -6.
        p.release();
        EXPECT_EQ (p.k.deck.counted, -3);
    }
    {
        Played p;
        p.bind (p.k.deck.count, "Direct Integer Button", {{"action", {{"integer", "5"}}}});
        p.press();
        EXPECT_EQ (p.k.deck.counted, 5);
    }
    for (const auto& [preset, expected] :
         {std::pair ("Inc. Button", 0.75), std::pair ("Dec. Button", 0.25), std::pair ("Direct Button", 0.2)})
    {
        SCOPED_TRACE (preset);
        Played p;
        // The start value makes the presets distinguishable: 0.5 + 0.25 gives 0.75, 0.5 - 0.25
        // gives 0.25, and the direct preset sets 0.2 whatever was there. The decreasing preset
        // takes a positive step and subtracts it itself.
        p.k.deck.levelValue = 0.5;
        p.bind (
            p.k.deck.level, preset,
            {{"action", {{"normal", juce::String (std::string (preset) == "Direct Button" ? 0.2 : 0.25)}}}});
        p.press();
        p.release();
        // The value was passed as text and went through floating-point steps, so it is compared
        // with a tolerance.
        EXPECT_NEAR (p.k.deck.levelValue, expected, 1e-6);
    }
}

} // namespace
