/*
 * Checks which chips a plugin can create, under which names, and who owns the inner chip that each
 * of them wraps. A name goes to the plugin's factory, which returns a wrapper; getChip() on it
 * gives the mapping chip with the pins. Providers are a list shared by the whole program and read
 * during a plugin's construction, so a test that adds one removes it again as soon as its plugin
 * exists. The holder is a singleton and is deleted at the end of its test for the same reason.
 */
#include "mapping/mapped/NamedChips.h"
#include "mapping/mapped/Plugin.h"
#include "mapping/mapped/PluginHolder.h"

#include "mapping/circuit/ChipPin.h"

#include <gtest/gtest.h>

#include <memory>

namespace mapped_plugin_test
{

// Looks among the input pins only. The marker stays in text if the pin is not found, so a misspelt
// name fails the comparison instead of passing for an empty value.
juce::String valueOf (const mapping::Chip& chip, const char* pinName)
{
    juce::String text ("(no such pin)");
    if (const auto* pin = chip.findInputPin (pinName))
        pin->getValueText (text);
    return text;
}

// An inner chip whose mapping::Chip part sits after another base, so that its address differs from the
// object's.
struct FrontPart
{
    virtual ~FrontPart() = default;
    // Gives the first base some size, which pushes the mapping::Chip part further back in the
    // object.
    double padding = 0.0;
};

int shiftedDestroyed = 0;

struct ShiftedChip : FrontPart, mapping::Chip
{
    ~ShiftedChip() override { ++shiftedDestroyed; }
    void process (mapping::ChipPin*) override {}
};

using Shifted = mapped::NamedChip<ShiftedChip, "Shifted">;

// Adds one new name and tries to take over an existing one. The plugin's count therefore grows by
// 1, not 2.
void provideShifted (mapped::ChipFactory& factory)
{
    mapped::registerChip<Shifted> (factory, "Shifted");
    mapped::registerChip<mapped::LogicOff> (factory, "LogicOn"); // a taken name keeps its first chip
}

juce::StringArray classNames (const mapped::Plugin& plugin)
{
    graph_plugin::ClassNameList list;
    plugin.listClassNames (list);
    juce::StringArray names;
    for (int i = 0; i < list.size(); ++i)
        names.add (list.get (i));
    return names;
}

} // namespace mapped_plugin_test

using namespace mapped_plugin_test;

TEST (MappedPlugin, CreatesChipsByTheirExactRegisteredNames)
{
    mapped::Plugin plugin;
    const auto& factory = plugin.getChipFactory();

    struct Case
    {
        const char* name;
        const char* className; // null: nothing is created
    };

    // The left name is the one registered, the right one is what the chip calls itself; for
    // "ActionTrigger" and the two test chips they differ. Lookup goes by the left name and is
    // exact, so the chip's own name, another case or an empty name creates nothing.
    const Case cases[] = {
        {"ActionTrigger", "NullaryActionTrigger"},
        {"NullaryActionTrigger", nullptr},
        {"LogicOn", "LogicOn"},
        {"logicon", nullptr},
        {"MappingTest", "MappingTestChip"},
        {"MappedTest", "MappedTestChip"},
        {"CommandSink", "CommandSink"},
        {"SyncedInputsSwitchCommand", "SyncedInputsSwitchCommand"},
        {"CommandViewer", "CommandViewer"},
        {"MidiIOSelector", "MidiIOSelector"},
        {"NormalHistory", "NormalHistory"},
        {"KeyboardEventSource", "KeyboardEventSource"},
        {"JogHandlerSpeed", nullptr},
        {"", nullptr},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto chip = factory.create (c.name);
        if (c.className == nullptr)
        {
            EXPECT_FALSE (chip);
            continue;
        }
        ASSERT_TRUE (chip);
        EXPECT_EQ (chip->className(), juce::String (c.className));
        EXPECT_NE (chip->getChip(), nullptr);
    }

    // The wrapper is a temporary, so its inner chip is used within this one expression and no
    // pointer to it is kept.
    EXPECT_NE (dynamic_cast<control::NullaryActionTrigger*> (factory.create ("ActionTrigger")->getChip()),
               nullptr);
}

TEST (MappedPlugin, ListsItsNamesInCharacterOrder)
{
    mapped::Plugin plugin;
    const auto names = classNames (plugin);

    EXPECT_STREQ (plugin.getName(), "mapped");
    EXPECT_EQ (plugin.getNumClasses(), 63);
    ASSERT_EQ (names.size(), 63);
    EXPECT_EQ (names[0], "ActionTrigger");
    EXPECT_EQ (names[names.size() - 1], "SyncedInputsSwitchCommand");
    // Strictly less, so this rules out duplicates as well as a wrong order.
    for (int i = 1; i < names.size(); ++i)
        EXPECT_LT (names[i - 1].compare (names[i]), 0) << names[i];

    // Every name makes a chip that answers its own class name.
    for (const auto& name : names)
    {
        auto chip = plugin.getChipFactory().create (name);
        ASSERT_TRUE (chip) << name;
        // This is the answer of a bare mapped::Chip, so getting it would mean that a class was
        // registered without a name of its own.
        EXPECT_NE (chip->className(), "Unregistered Class") << name;
    }
}

TEST (MappedPlugin, ChipsOfOneNameHaveTheirOwnInnerChipsAndClonesStartFresh)
{
    mapped::Plugin plugin;
    auto first = plugin.getChipFactory().create ("LogicAnd");
    auto second = plugin.getChipFactory().create ("LogicAnd");
    ASSERT_TRUE (first && second);
    EXPECT_NE (first->getChip(), second->getChip());

    // Changes the first chip only. The second still reads "off", and so does the clone made
    // afterwards, which shows that a clone gets a new inner chip and not a copy of the current
    // values.
    ASSERT_TRUE (first->getChip()->findInputPin ("input1")->setValueText ("on", false));
    EXPECT_EQ (valueOf (*first->getChip(), "input1"), "on");
    EXPECT_EQ (valueOf (*second->getChip(), "input1"), "off");

    // clone() returns a plain pointer that the caller has to delete, hence the unique_ptr.
    std::unique_ptr<mapped::Chip> clone (first->clone());
    EXPECT_EQ (clone->className(), "LogicAnd");
    EXPECT_NE (clone->getChip(), first->getChip());
    EXPECT_EQ (valueOf (*clone->getChip(), "input1"), "off");

    // A bare chip's clone shares its inner chip.
    core::Ref<mapped::Chip> bare (new mapped::Chip (new mapping::LogicAnd()));
    std::unique_ptr<mapped::Chip> bareClone (bare->clone());
    EXPECT_EQ (bare->className(), "Unregistered Class");
    EXPECT_EQ (bareClone->getChip(), bare->getChip());
}

TEST (MappedPlugin, RunsTheAddedProvidersAfterItsOwnEntries)
{
    // Added twice on purpose: one removal must be enough, as the plugin made in the last line has
    // 63 classes again.
    mapped::Plugin::addChipClassProvider (&provideShifted);
    mapped::Plugin::addChipClassProvider (&provideShifted);
    auto plugin = std::make_unique<mapped::Plugin>();
    mapped::Plugin::removeChipClassProvider (&provideShifted);

    // 63 entries of its own plus "Shifted"; the second attempt at "LogicOn" adds nothing.
    EXPECT_EQ (plugin->getNumClasses(), 64);
    EXPECT_EQ (plugin->getChipFactory().create ("LogicOn")->className(), "LogicOn");

    // Reset here so that the count covers the one chip made in the block below.
    shiftedDestroyed = 0;
    {
        auto chip = plugin->getChipFactory().create ("Shifted");
        ASSERT_TRUE (chip);
        auto* inner = dynamic_cast<ShiftedChip*> (chip->getChip());
        ASSERT_NE (inner, nullptr);
        // Compared as void pointers, because comparing the typed ones would convert the address
        // and hide the offset.
        ASSERT_NE (static_cast<void*> (chip->getChip()), static_cast<void*> (inner));
    }
    // Leaving the block must destroy the whole object exactly once, although the wrapper hands out
    // the address of a part inside it.
    EXPECT_EQ (shiftedDestroyed, 1);

    EXPECT_EQ (mapped::Plugin().getNumClasses(), 63);
}

TEST (MappedPluginHolder, KeepsOnePluginPerKeyAndDeletesItWithItself)
{
    auto* holder = mapped::PluginHolder::getInstance();
    auto* first = holder->getPlugin ("/opt/selkirt/bin");
    // Becomes null when the plugin is deleted, so the deletion can be seen without touching the
    // dead pointer.
    juce::WeakReference<mapped::Plugin> firstWatch (first);

    EXPECT_EQ (holder->getPlugin ("/opt/selkirt/bin"), first);
    EXPECT_EQ (holder->getCurrentPlugin(), first);

    auto* second = holder->getPlugin ("/usr/local/bin");
    juce::WeakReference<mapped::Plugin> secondWatch (second);
    // Asking for another key deletes the plugin of the earlier one, so a pointer obtained before
    // that may not be used any more.
    EXPECT_EQ (firstWatch.get(), nullptr);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (holder->getPlugin ("/usr/local/bin"), second);

    mapped::PluginHolder::deleteInstance();
    EXPECT_EQ (secondWatch.get(), nullptr);
    // getInstance() would create a new holder here, so the variant without creation is asked.
    EXPECT_EQ (mapped::PluginHolder::getInstanceWithoutCreating(), nullptr);
}
