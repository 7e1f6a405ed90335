/*
 * Checks how keyboard controllers are listed, bound to a mapping and edited, and which controls a
 * keyboard mapping set accepts. Controller documents are built as text, and where a file is needed
 * KeyboardFolder places it under a temporary folder that it sets on the shared ControllerFactory.
 * Bound puts a mapping on a test keyboard and plays keys into its event pool, so that a key's
 * effect can be read from the deck's state. The factory, the controller list and the HeldKeys
 * state are shared by the whole process, so what a test sets there must not outlast it.
 */
#include "mapping/keyboard/KeyboardControllerList.h"
#include "mapping/keyboard/KeyboardControllerMapping.h"
#include "mapping/tests/support/KeyboardFixture.h"

#include "mapping/controllers/ControllerFactory.h"
#include "mapping/controllers/CustomController.h"

#include "control/tests/support/ControllerDocumentText.h"
#include "control/tests/support/GroupedControls.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{

using keyboard_testing::HeldKeys;
using keyboard_testing::Keyboard;
using keyboard_testing::keyEvent;

// The arguments go into the XML as they are, without escaping, so id and model must be plain text
// and mappings must be well-formed elements or empty.
juce::String keyboardDocument (const juce::String& id, const juce::String& model,
                               const juce::String& mappings)
{
    return controller_testing::documentText ("keyboard", id, "major=\"1\" minor=\"0\"",
                                             "<input-mappings>" + mappings +
                                                 "</input-mappings><output-mappings/>",
                                             "", "", "Model=\"" + model + "\" Manufacturer=\"Tests\"");
}

// The alias must come from the alias table that the mapping under test uses, because the document
// names its control by that text alone.
juce::String spaceToggles (const juce::String& alias)
{
    return "<mapping control=\"" + alias +
           "\"><keyboard keys=\"spacebar\"/><preset name=\"Toggler Button\"><parameters>"
           "<parameter object=\"invert\" key=\"on\" value=\"off\"/></parameters></preset></mapping>";
}

// The keyboard folder of the controller factory in a temporary folder, given back at the end.
struct KeyboardFolder
{
    testing_support::TempDirectory temp;
    KeyboardFolder() { control::ControllerFactory::getInstance().setUserDataFolder (temp.getFolder()); }
    // The body of a destructor runs before the members are destroyed, so the factory lets go of
    // the path while temp still exists.
    ~KeyboardFolder() { control::ControllerFactory::getInstance().setUserDataFolder ({}); }

    // The subfolder is created first because a new temporary folder need not have one. Results are
    // not checked here; a failed write shows up in the test that expects the controller.
    juce::File write (const juce::String& name, const juce::String& text) const
    {
        const auto folder = control::ControllerFactory::getInstance().getFolder (control::keyboardController);
        folder.createDirectory();
        const auto file = folder.getChildFile (name);
        file.replaceWithText (text);
        return file;
    }
};

TEST (KeyboardControllerList, ListsTheFoldersControllersThenTheTwoBuiltInOnes)
{
    // Declared before the folder and so destroyed after it, when the factory's path has already
    // been reset.
    const keyboard_testing::KeyboardSingletons singletons;
    KeyboardFolder folder;
    folder.write ("mine.mappings", keyboardDocument ("77", "Mine", {}));
    // A document of another kind in the same folder. The count of three below, one file and two
    // built-in controllers, proves that it is left out.
    folder.write ("midi.mappings", controller_testing::documentText ("midi", "78"));

    auto& list = control::KeyboardControllerList::getInstance();
    ASSERT_EQ (list.getNumControllers (false), 3);
    juce::StringArray titles;
    for (int i = 0; i < 3; ++i)
        titles.add (list.getController (i)->getDocument()->getInfo().getPropertyValue (
            control::ControllerInfo::model));
    EXPECT_EQ (titles.joinIntoString ("|"), "Mine|Mac QWERTY|Mac AZERTY");
    EXPECT_TRUE (list.getController (1)->isReadOnly());
}

struct Bound
{
    // The mapping is built on the centre and the aliases of k, so k has to come first and outlive
    // it.
    HeldKeys held;
    Keyboard k;
    core::Ref<control::KeyboardControllerMapping> mapping{
        new control::KeyboardControllerMapping (&k.centre, &k.aliases)};

    // One full keystroke. The code is entered in HeldKeys before the press and removed before the
    // state change, because the second callback does not say which key went up: the pool finds
    // that out from the keys still held.
    void press (const char* keys)
    {
        const auto key = juce::KeyPress::createFromDescription (keys);
        HeldKeys::keys.insert (key.getKeyCode());
        mapping->getEventPool().keyPressed (key, nullptr);
        HeldKeys::keys.erase (key.getKeyCode());
        mapping->getEventPool().keyStateChanged (false, nullptr);
    }
};

TEST (KeyboardControllerMapping, KeysReachTheBoundControllersMappingsThroughThePool)
{
    Bound b;
    KeyboardFolder folder;
    EXPECT_EQ (b.mapping->getKind(), control::ControllerMapping::Kinds::keyboard);
    EXPECT_EQ (b.mapping->getKeyListener(), &b.mapping->getEventPool());
    EXPECT_EQ (b.mapping->getOutputMappings(), nullptr);

    const auto file = folder.write ("keys.mappings",
                                    keyboardDocument ("5", "Keys", spaceToggles (b.k.alias (b.k.deck.hold))));
    core::Ref<control::Controller> custom (
        new control::CustomController (file, control::keyboardController, false));
    b.mapping->setController (custom);
    // The single mapping of the file must be in the circuit before any key is pressed; otherwise
    // the checks below would say nothing about the keys.
    EXPECT_EQ (b.mapping->getKeyboardMappings().getCircuit().getMappingCount(), 1);

    // press also lets the key go, so the control staying on shows that the release does not undo
    // the toggle. The second keystroke turns it off.
    b.press ("spacebar");
    EXPECT_TRUE (b.k.deck.held);
    b.press ("spacebar");
    EXPECT_FALSE (b.k.deck.held);

    // A controller the list does not have leaves the mapping unbound: keys do nothing.
    b.mapping->setController (control::KeyboardControllerList::getInstance().findById (123456));
    EXPECT_EQ (b.mapping->getController(), nullptr);
    // The control is off at this point, so a binding left over from the earlier controller would
    // turn it on and be noticed.
    b.press ("spacebar");
    EXPECT_FALSE (b.k.deck.held);
}

TEST (KeyboardControllerMapping, ABuiltInControllersEditsStayInMemory)
{
    Bound b;
    auto& list = control::KeyboardControllerList::getInstance();
    // The built-in controllers close the list with QWERTY before AZERTY, so counting back from the
    // end finds it however many files the folder has.
    const auto qwerty = list.getController (list.getNumControllers (false) - 2);
    b.mapping->setController (qwerty);

    auto mapping = b.mapping->getInputMappings().mappingForControl (b.k.deck.hold);
    mapping.addEvent (control::EventPtr (new control::KeyboardEvent (keyEvent ("shift + Y"))));
    mapping::PresetParameters parameters;
    parameters.setPreset (control::KeyboardPresetRegistry::getInstance().findByName ("Holder Button"));
    b.mapping->getInputMappings().insertMapping (mapping, parameters, -1);

    // The edit is not expected in the document as soon as insertMapping returns, so the test polls
    // for it. Until then the document may have no input mappings at all, hence the null check.
    ASSERT_TRUE (testing_support::waitUntil (
        [&]
        {
            const auto* written = qwerty->getDocument()->getInputMappings();
            return written != nullptr && written->toString().contains ("shift + Y");
        }));
    // The new mapping is in the document, yet it counts as unchanged and has no file, so the edit
    // asks for no saving.
    EXPECT_FALSE (qwerty->getDocument()->hasChangedSinceSaved());
    EXPECT_EQ (qwerty->getDocument()->getFile(), juce::File());
}

TEST (KeyboardEventMappingSet, RefusesModifierAndGroupedControls)
{
    control_testing::GroupedCentre grouped;
    // Built on the centre of grouped, which is declared first and therefore outlives the set.
    core::Ref<control::KeyboardEventMappingSet> set (new control::KeyboardEventMappingSet (&grouped.centre));

    struct Case
    {
        const char* name;
        control::ControlAddress address;
        bool mappable;
    };
    const Case cases[] = {
        {"a modifier", control::ControlAddress (control::ControlAddress::modifierTag, 1), false},
        {"a control of a named group", control_testing::GroupedPads::address (1, 10), false},
        {"a control of no group", control_testing::GroupedPads::address (1, 20), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        control::EventMapping query;
        // The query carries a command but no event, so the answer depends on the control alone.
        query.addCommand (control::ControlCommand (c.address));
        EXPECT_EQ (set->canMap (query), c.mappable);
    }
    EXPECT_EQ (set->getName(), "KeyboardMappings");
    EXPECT_FALSE (set->allowsSharedEvents());
}

} // namespace
