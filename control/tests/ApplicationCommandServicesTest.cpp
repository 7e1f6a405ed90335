/*
 * Checks command registration, menu item texts and shortcut display against a real JUCE command
 * manager. A fixture registers three commands from a small target, and each test then asks the
 * services for descriptions or has them add items to a popup menu. Shortcuts start in keyboard
 * mappings placed in the mapping table and are read back from the manager's own key mappings once
 * a menu item has been added. The translation test changes a process-wide JUCE setting and puts it
 * back at its end.
 */
#include "control/ApplicationCommandServices.h"

#include "control/ControllerMappingTable.h"

#include "control/KeyboardEvent.h"
#include "control/tests/support/MappingSetDouble.h"

#include <gtest/gtest.h>

using control::ApplicationCommandServices;
using control::ControlAddress;

namespace
{
// The tests use 0x3000 as an id outside this set.
enum ServicesTestCommands : juce::CommandID
{
    openCommand = 0x2001,
    quitCommand = 0x2002,
    helpCommand = 0x2003,
};

struct ServicesTestTarget : juce::ApplicationCommandTarget
{
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }

    void getAllCommands (juce::Array<juce::CommandID>& commands) override
    {
        commands.addArray ({openCommand, quitCommand, helpCommand});
    }

    // The descriptions cover three cases for the menu text: ending in dots, plain, and empty.
    void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
    {
        if (id == openCommand)
            info.setInfo ("Open", "Open...", "File", 0);
        else if (id == quitCommand)
            info.setInfo ("Quit", "Quit the program", "File", 0);
        else
            info.setInfo ("Help", "", "Help", 0);
    }

    bool perform (const InvocationInfo&) override { return true; }
};

using ServicesTestSet = control_testing::MappingSetDouble<control::EventMappingSet>;

// A keyboard mapping whose bindings are made directly in code instead of being learned.
struct ServicesTestKeyboard : control::ControllerMapping
{
    ServicesTestKeyboard() : ControllerMapping (new ServicesTestSet(), nullptr, nullptr) {}

    int32_t getKind() const override { return Kinds::keyboard; }
    void learnMapping (const control::ControlAddress&, int, juce::Component*) override {}

    // Binds the key to a trigger command whose application-space address carries the JUCE command
    // id, which is how a mapping and a menu command are matched.
    void bind (juce::KeyPress key, juce::CommandID id)
    {
        control::EventMapping mapping;
        mapping.addEvent (control::EventPtr (new control::KeyboardEvent (key)));
        mapping.addCommand (control::ControlCommand (
            ControlAddress (ControlAddress::applicationTag, static_cast<uint32_t> (id)),
            control::ControlAction::trigger));
        // The cast holds because the constructor passes a ServicesTestSet as the input mappings.
        static_cast<ServicesTestSet&> (getInputMappings()).add (mapping);
    }
};

// The manager and the table come before the services, which are constructed from them.
struct ServicesFixture
{
    juce::ApplicationCommandManager manager;
    control::ControllerMappingTable mappings;
    ServicesTestTarget target;
    ApplicationCommandServices services{manager, mappings};

    ServicesFixture()
    {
        services.registerApplicationCommands (target);
        manager.setFirstCommandTarget (&target);
    }

    // The manager keeps a plain pointer to the target, and the target is destroyed before the
    // manager, so the pointer is cleared first.
    ~ServicesFixture() { manager.setFirstCommandTarget (nullptr); }
};

// Gives the text of the first item. The fallback text tells an empty menu apart from an item with
// empty text.
juce::String onlyItemText (const juce::PopupMenu& menu)
{
    juce::PopupMenu::MenuItemIterator items (menu);
    return items.next() ? items.getItem().text : juce::String ("(no item)");
}
} // namespace

TEST (ApplicationCommandServices, RegistersATargetsCommandsAndFindsThem)
{
    ServicesFixture f;

    juce::ApplicationCommandInfo info (0);
    ASSERT_TRUE (f.services.findCommandInfo (quitCommand, info));
    EXPECT_EQ (info.shortName, "Quit");
    EXPECT_EQ (info.description, "Quit the program");

    // The id 77 shows that a failed look-up leaves the caller's info as it was.
    juce::ApplicationCommandInfo untouched (77);
    EXPECT_FALSE (f.services.findCommandInfo (0x3000, untouched));
    EXPECT_EQ (untouched.commandID, 77);

    // The category's commands come back as application addresses, in the order the target listed
    // them; Help belongs to another category.
    EXPECT_EQ (f.services.getCategoryAddresses ("File"),
               (std::vector<ControlAddress>{ControlAddress (ControlAddress::applicationTag, openCommand),
                                            ControlAddress (ControlAddress::applicationTag, quitCommand)}));
    EXPECT_TRUE (f.services.getCategoryAddresses ("Nothing").empty());
}

TEST (ApplicationCommandServices, MenuItemsTranslateDescriptionsEndingInDotsAndShowTheDisplayNameOtherwise)
{
    ServicesFixture f;
    // The key is "Open" without dots, while the description is "Open...". Showing "Ouvrir..."
    // therefore needs the dots taken off for the look-up and put back after it. JUCE takes
    // ownership of the object given to setCurrentMappings.
    auto* translations = new juce::LocalisedStrings ("language: Test\n\"Open\" = \"Ouvrir\"\n", false);
    juce::LocalisedStrings::setCurrentMappings (translations);

    struct Case
    {
        juce::CommandID id;
        const char* displayName;
        const char* shown;
    };
    // Only the first description ends in dots, so its display name "Whatever" is ignored; the
    // plain and the empty description give way to the display name.
    const Case cases[]{
        {openCommand, "Whatever", "Ouvrir..."},
        {quitCommand, "Leave", "Leave"},
        {helpCommand, "Get help", "Get help"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shown);
        juce::PopupMenu menu;
        f.services.addCommandMenuItem (menu, c.id, c.displayName);
        EXPECT_EQ (onlyItemText (menu), c.shown);
    }

    // The mappings are global to the process: left in place, they would translate texts in later
    // tests.
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

TEST (ApplicationCommandServices, MenuItemsShowTheShortcutsOfTheKeyboardMappings)
{
    ServicesFixture f;
    auto* keyMappings = f.manager.getKeyMappings();
    // A key set on the manager directly, to see when the services replace it.
    keyMappings->addKeyPress (quitCommand, juce::KeyPress ('x'));

    // With no keyboard mapping in the table, adding the item leaves the command with its one key.
    juce::PopupMenu before;
    f.services.addCommandMenuItem (before, quitCommand, "Quit");
    EXPECT_EQ (keyMappings->getKeyPressesAssignedToCommand (quitCommand).size(), 1);

    auto* first = new ServicesTestKeyboard();
    first->bind (juce::KeyPress ('q'), quitCommand);
    first->bind (juce::KeyPress ('o'), openCommand);
    auto* second = new ServicesTestKeyboard();
    second->bind (juce::KeyPress ('w'), quitCommand);
    f.mappings.add (core::Ref<control::ControllerMapping> (first));
    f.mappings.add (core::Ref<control::ControllerMapping> (second));

    juce::PopupMenu menu;
    f.services.addCommandMenuItem (menu, quitCommand, "Quit");
    // The keys from both mappings replace 'x', in the order the mappings were added.
    const auto keys = keyMappings->getKeyPressesAssignedToCommand (quitCommand);
    ASSERT_EQ (keys.size(), 2);
    EXPECT_EQ (keys[0], juce::KeyPress ('q'));
    EXPECT_EQ (keys[1], juce::KeyPress ('w'));
    // 'o' is bound in the first mapping, yet no item was added for the open command, so its keys
    // were not brought over.
    EXPECT_TRUE (keyMappings->getKeyPressesAssignedToCommand (openCommand).isEmpty());
}
