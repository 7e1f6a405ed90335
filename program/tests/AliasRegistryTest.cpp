#include "program/AliasRegistry.h"

#include "control/ControlCenter.h"
#include "control/ControlInfo.h"
#include "control/Controlled.h"
#include "control/TriggerMethodInputControl.h"
#include "control/Controllable.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

using control::ControlAddress;
using control::ControlInfo;
using torvane_program::AliasRegistry;

namespace
{
// A controllable that only lists descriptions, as the control centre does for the alias registry.
class DescribedControls : public control::Controllable
{
public:
    std::vector<ControlInfo> descriptions;

    void add (const ControlAddress& address, const juce::String& name)
    {
        ControlInfo info;
        info.address = address;
        info.name = name;
        descriptions.push_back (info);
    }

    int getNumControls() const override { return static_cast<int> (descriptions.size()) + 1; }

    bool getControlInfo (int index, ControlInfo& info) const override
    {
        // One index past the real ones fails, and must be skipped.
        if (index < 0 || index >= static_cast<int> (descriptions.size()))
            return false;
        info = descriptions[static_cast<size_t> (index)];
        return true;
    }

    bool performCommand (const control::ControlCommand&, const control::Modifiers&) override { return false; }
    bool applyCommand (const control::ControlCommand&, const control::Modifiers&) override { return false; }
    control::Controllable* getNextControllable() const override { return nullptr; }
    bool getControlInfo (const ControlAddress&, ControlInfo&) const override { return false; }
    bool getValue (const ControlAddress&, control::ControlValue&) const override { return false; }
};

// Owners by family, as the catalogue would answer for these controls.
AliasRegistry makeAliasTestRegistry()
{
    return AliasRegistry (
        [] (const ControlAddress& address) -> juce::String
        {
            if (address.getSpace() != ControlAddress::Spaces::control)
                return "[nil]";
            const std::map<uint32_t, juce::String> owners{
                {5, "FocusedPad"}, {0x21, "PreviewPad"}, {3, "Column"}};
            const auto found = owners.find (address.getFamily());
            return found != owners.end() ? found->second : juce::String ("[nil]");
        });
}

void addAliasTestControls (DescribedControls& controls)
{
    controls.add (ControlAddress (ControlAddress::applicationTag, 0x1001), "Preferences");
    controls.add (ControlAddress (ControlAddress::modifierTag, 1), "ShiftLogic");
    controls.add (ControlAddress (ControlAddress::registerTag, 2), "Bank");
    controls.add (ControlAddress (ControlAddress::controlTag, 5, 1, 0, 7), "MediaName");
    controls.add (ControlAddress (ControlAddress::controlTag, 0x21, 1, 0, 9), "PlayPosition");
    controls.add (ControlAddress (ControlAddress::controlTag, 3, 0x12, 0, 4), "Gain");
}

std::set<juce::String> aliasesOf (const AliasRegistry& registry, const std::vector<juce::String>& candidates)
{
    std::set<juce::String> found;
    ControlAddress scratch;
    for (const auto& alias : candidates)
        if (registry.findAddress (alias, scratch))
            found.insert (alias);
    return found;
}
} // namespace

TEST (AliasRegistry, EveryFormOfAliasResolvesToItsAddressAndBack)
{
    auto registry = makeAliasTestRegistry();
    DescribedControls controls;
    addAliasTestControls (controls);
    registry.registerControllable (controls);

    struct Case
    {
        const char* alias;
        ControlAddress address;
    };
    const Case cases[]{
        {"app(Preferences)", ControlAddress (ControlAddress::applicationTag, 0x1001)},
        {"mod(ShiftLogic)", ControlAddress (ControlAddress::modifierTag, 1)},
        {"reg(Bank)", ControlAddress (ControlAddress::registerTag, 2)},
        {"fam(FocusedPad)[0x1].MediaName", ControlAddress (ControlAddress::controlTag, 5, 1, 0, 7)},
        {"fam(FocusedPad)[*].MediaName", ControlAddress (ControlAddress::controlTag, 5, 255, 0, 7)},
        {"fam(FocusedPad)[@].MediaName", ControlAddress (ControlAddress::controlTag, 5, 254, 0, 7)},
        {"fam(PreviewPad)[0x1].PlayPosition", ControlAddress (ControlAddress::controlTag, 0x21, 1, 0, 9)},
        {"fam(PreviewPad)[*].PlayPosition", ControlAddress (ControlAddress::controlTag, 0x21, 255, 0, 9)},
        {"fam(Column)[0x12].Gain", ControlAddress (ControlAddress::controlTag, 3, 0x12, 0, 4)},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.alias);
        ControlAddress found;
        ASSERT_TRUE (registry.findAddress (c.alias, found));
        EXPECT_EQ (found, c.address);
        EXPECT_EQ (registry.getAlias (c.address), c.alias);
    }

    EXPECT_TRUE (aliasesOf (registry,
                            {"fam(PreviewPad)[@].PlayPosition", "fam(Column)[*].Gain", "fam(Column)[@].Gain"})
                     .empty());
}

TEST (AliasRegistry, AnUnknownAliasOrAddressFindsNothingAndLeavesTheOutputAlone)
{
    auto registry = makeAliasTestRegistry();
    DescribedControls controls;
    addAliasTestControls (controls);
    registry.registerControllable (controls);

    const ControlAddress untouched (ControlAddress::registerTag, 9);
    auto output = untouched;
    EXPECT_FALSE (registry.findAddress ("app(preferences)", output));
    EXPECT_FALSE (registry.findAddress ("fam(FocusedPad)[0x2].MediaName", output));
    EXPECT_EQ (output, untouched);
    EXPECT_EQ (registry.getAlias (ControlAddress (ControlAddress::controlTag, 5, 2, 0, 7)), "");
}

TEST (AliasRegistry, ControlsWithoutAnAliasFormShareTheNilAliasAndTheLastWins)
{
    auto registry = makeAliasTestRegistry();
    DescribedControls controls;
    controls.add (ControlAddress (ControlAddress::commandTag, 1, 2), "First");
    controls.add (ControlAddress (ControlAddress::controlTag, 3, 1, 0, 0), "Second");
    registry.registerControllable (controls);

    ControlAddress found;
    ASSERT_TRUE (registry.findAddress ("[nil]", found));
    EXPECT_EQ (found, ControlAddress (ControlAddress::controlTag, 3, 1, 0, 0));
    EXPECT_EQ (registry.getAlias (ControlAddress (ControlAddress::commandTag, 1, 2)), "[nil]");
}

TEST (AliasRegistry, AnOwnerTheCentreDoesNotKnowIsWrittenAsNil)
{
    AliasRegistry registry ([] (const ControlAddress&) { return juce::String(); });
    DescribedControls controls;
    controls.add (ControlAddress (ControlAddress::controlTag, 7, 1, 0, 2), "Level");
    registry.registerControllable (controls);

    EXPECT_EQ (registry.getAlias (ControlAddress (ControlAddress::controlTag, 7, 1, 0, 2)),
               "fam([nil])[0x1].Level");
    EXPECT_EQ (registry.getAlias (ControlAddress (ControlAddress::controlTag, 7, 255, 0, 2)),
               "fam([nil])[*].Level");
}

TEST (AliasRegistry, RegisteringTheSameControlsAgainChangesNothingVisible)
{
    auto once = makeAliasTestRegistry();
    auto twice = makeAliasTestRegistry();
    DescribedControls controls;
    addAliasTestControls (controls);
    once.registerControllable (controls);
    twice.registerControllable (controls);
    twice.registerControllable (controls);

    for (const auto& description : controls.descriptions)
    {
        EXPECT_EQ (twice.getAlias (description.address), once.getAlias (description.address));
        ControlAddress a, b;
        EXPECT_TRUE (once.findAddress (once.getAlias (description.address), a));
        EXPECT_TRUE (twice.findAddress (once.getAlias (description.address), b));
        EXPECT_EQ (a, b);
    }

    // Six controls and three device forms, and no duplicates: random picks meet exactly nine aliases.
    std::set<juce::String> seen;
    ControlAddress picked;
    for (int i = 0; i < 600; ++i)
    {
        twice.getRandomAddress (picked);
        seen.insert (twice.getAlias (picked));
    }
    EXPECT_EQ (seen.size(), 9u);
}

TEST (AliasRegistry, ASynonymNamesWhatAKnownAliasNamesAndAnUnknownOneAddsNothing)
{
    auto registry = makeAliasTestRegistry();
    const ControlAddress gain (ControlAddress::controlTag, 3, 1, 0, 4);
    registry.addAlias ("A", gain);

    registry.addSynonym ("B", "A");
    ControlAddress found;
    ASSERT_TRUE (registry.findAddress ("B", found));
    EXPECT_EQ (found, gain);
    EXPECT_EQ (registry.getAlias (gain), "A");

    const ControlAddress untouched (ControlAddress::modifierTag, 2);
    found = untouched;
    registry.addSynonym ("D", "C");
    EXPECT_FALSE (registry.findAddress ("C", found));
    EXPECT_FALSE (registry.findAddress ("D", found));
    EXPECT_EQ (found, untouched);

    registry.clear();
    EXPECT_FALSE (registry.findAddress ("A", found));
    EXPECT_EQ (registry.getAlias (gain), "");
}

TEST (AliasRegistry, ARandomAddressCanBeAnyEntryIncludingTheLast)
{
    auto registry = makeAliasTestRegistry();
    const ControlAddress untouched (ControlAddress::registerTag, 9);
    auto picked = untouched;
    registry.getRandomAddress (picked);
    EXPECT_EQ (picked, untouched);

    const ControlAddress first (ControlAddress::modifierTag, 1);
    registry.addAlias ("a", first);
    registry.getRandomAddress (picked);
    EXPECT_EQ (picked, first);

    const ControlAddress last (ControlAddress::modifierTag, 2);
    registry.addAlias ("b", last);
    int lastCount = 0;
    const int draws = 2000;
    for (int i = 0; i < draws; ++i)
    {
        registry.getRandomAddress (picked);
        ASSERT_TRUE (picked == first || picked == last);
        lastCount += picked == last ? 1 : 0;
    }
    // Both halves are equally likely; these bounds are many standard deviations wide.
    EXPECT_GT (lastCount, draws / 4);
    EXPECT_LT (lastCount, draws * 3 / 4);
}

namespace
{
class AliasTestPad : public control::Controlled
{
public:
    AliasTestPad()
    {
        setAddress (5, 1, "FocusedPad");
        addControl (new control::TriggerMethodInputControl<AliasTestPad> (this, &AliasTestPad::play), 3,
                    "Play", "Play", control::ControlInfo::Direction::in);
    }
    void play() {}
};
} // namespace

TEST (AliasRegistry, TheProgramsRegistryRegistersTheCentresControlsWithTheirOwners)
{
    AliasTestPad pad;
    control::ControlCenter centre;
    centre.registerControllable (pad);
    centre.defineModifier (1, "ShiftLogic", "Shift Logic ", control::ControlValue::Kind::logic);

    AliasRegistry registry;
    registry.registerControllable (centre);
    centre.setAliasTranslator (&registry);

    ControlAddress found;
    ASSERT_TRUE (registry.findAddress ("fam(FocusedPad)[@].Play", found));
    EXPECT_EQ (found, ControlAddress (ControlAddress::controlTag, 5, 254, 0, 3));
    EXPECT_TRUE (registry.findAddress ("fam(FocusedPad)[0x1].Play", found));
    EXPECT_TRUE (registry.findAddress ("mod(ShiftLogic)", found));
    EXPECT_EQ (found, ControlAddress (ControlAddress::modifierTag, 1));
}
