/*
 * Checks the questions asked of the control catalogue: descriptions, owners, addresses, devices
 * and channel choices, plus the channel names built from the same entries. A small catalogue is
 * filled by hand, and a describer stands between it and the queries, reading the devices 0, 254
 * and 255 as device 1. Some answers go through that describer and accept such devices, while
 * others match the stored address exactly; many expectations rest on this difference. Several
 * results follow the order in which entries were added, so reordering the fixture changes them.
 */
#include "control/CatalogueQueries.h"

#include "control/ChannelChoices.h"
#include "control/ChannelDescriptions.h"
#include "control/Controllable.h"
#include "control/EventMapping.h"
#include "control/OldControlRegistry.h"

#include <gtest/gtest.h>

using control::CatalogueQueries;
using control::ChannelChoices;
using control::ControlAddress;
using control::ControlEntry;
using control::ControlInfo;
using control::ControlValue;
using control::OldControlRegistry;

namespace
{
// Describes controls as the control centre does: from the catalogue, a Default, Current or All device
// read as device 1, the address asked kept.
class CatalogueDescriber : public control::Controllable
{
public:
    explicit CatalogueDescriber (const OldControlRegistry& registry) : catalogue (registry) {}

    // A miss returns false and leaves info alone. A hit on device 254 is looked up as device 1,
    // but the info returned still says 254.
    bool getControlInfo (const ControlAddress& address, ControlInfo& info) const override
    {
        auto key = address;
        // Only control-space addresses are redirected. A concrete device such as 2 is looked up as
        // it stands, so a control missing there is unknown even if device 1 has it.
        if (key.getSpace() == ControlAddress::Spaces::control &&
            (key.getDevice() == 0 || key.getDevice() >= 254))
            key.setDevice (1);
        const auto* entry = catalogue.findByAddress (key);
        if (entry == nullptr)
            return false;
        info = entry->info;
        // The entry carries the address that was looked up, so the one asked for is put back after
        // the copy.
        info.address = address;
        return true;
    }

    // The rest of the interface gives empty answers; the describer serves descriptions alone.
    int getNumControls() const override { return 0; }
    bool getControlInfo (int, ControlInfo&) const override { return false; }
    bool performCommand (const control::ControlCommand&, const control::Modifiers&) override { return false; }
    bool applyCommand (const control::ControlCommand&, const control::Modifiers&) override { return false; }
    control::Controllable* getNextControllable() const override { return nullptr; }
    bool getValue (const ControlAddress&, ControlValue&) const override { return false; }

private:
    // A reference, so the catalogue must outlive the describer and entries added later are seen
    // too.
    const OldControlRegistry& catalogue;
};

// An address in family 3, with zero in the field between the device and the control id.
ControlAddress columnControl (uint32_t device, uint32_t controlId)
{
    return ControlAddress (ControlAddress::controlTag, 3, device, 0, controlId);
}

// Group and label stay empty unless given, which lets the tests reach the fallbacks for missing
// texts.
void addQueriesTestEntry (OldControlRegistry& catalogue, const ControlAddress& address,
                          const juce::String& owner, const juce::String& name, const juce::String& group = {},
                          const juce::String& label = {})
{
    ControlEntry entry;
    entry.info.address = address;
    entry.info.owner = owner;
    entry.info.name = name;
    entry.info.group = group;
    entry.info.label = label;
    entry.info.kind = ControlValue::Kind::normal;
    catalogue.add (entry);
}

// Column controls of family 3 on devices 1 and 2, a Pad of family 5 on device 1 only, an application
// command, and a Mixer whose first entry is in the Modifier space.
struct QueriesCatalogue
{
    // The order of these members matters: the describer refers to the catalogue, and the queries
    // are built from both.
    OldControlRegistry catalogue;
    CatalogueDescriber describer{catalogue};
    CatalogueQueries queries{catalogue, describer};

    QueriesCatalogue()
    {
        addQueriesTestEntry (catalogue, columnControl (1, 10), "Column", "Volume", "ColumnVolume",
                             "Column Volume");
        addQueriesTestEntry (catalogue, columnControl (2, 10), "Column", "Volume", "ColumnVolume",
                             "Column Volume");
        // Mute has no label and exists on device 1 alone, unlike Volume, which is on both devices.
        addQueriesTestEntry (catalogue, columnControl (1, 11), "Column", "Mute", "ColumnMute");
        addQueriesTestEntry (catalogue, ControlAddress (ControlAddress::controlTag, 5, 1, 0, 20), "Pad",
                             "Speed", "PadSpeed");
        addQueriesTestEntry (catalogue, ControlAddress (ControlAddress::applicationTag, 0x1001),
                             "Application", "Preferences");
        addQueriesTestEntry (catalogue, ControlAddress (ControlAddress::modifierTag, 3), "Mixer", "Fader");
        // This puts a second owner into family 3, after Column.
        addQueriesTestEntry (catalogue, ControlAddress (ControlAddress::controlTag, 3, 1, 0, 30), "Mixer",
                             "Balance");
    }
};

// One trigger command per target, in the order given; an empty list makes a mapping without
// commands.
control::EventMapping mappingOf (std::initializer_list<ControlAddress> targets)
{
    control::EventMapping mapping;
    for (const auto& target : targets)
        mapping.addCommand (control::ControlCommand (target, control::ControlAction::trigger));
    return mapping;
}
} // namespace

TEST (CatalogueQueries, DescriptionQueriesAnswerFromTheDescriptionOrWithTheirEmptyAnswers)
{
    QueriesCatalogue q;
    const auto& queries = q.queries;

    // Device 254 has no entry of its own; the answer comes from device 1 through the describer.
    EXPECT_EQ (queries.getControlValueKind (columnControl (254, 10)), ControlValue::Kind::normal);
    EXPECT_EQ (queries.getControlShortName (columnControl (2, 10)), "Volume");
    EXPECT_EQ (queries.getControlLabel (columnControl (1, 10)), "Column Volume");
    // Without a label, the short name is the answer.
    EXPECT_EQ (queries.getControlLabel (columnControl (1, 11)), "Mute");
    // No entry sets an alert sound, so true is what a known control gives by default, against
    // false for an unknown one below.
    EXPECT_TRUE (queries.getControlAlertSound (columnControl (1, 11)));
    // The control name is the entry's group, "ColumnMute", and not its name, "Mute".
    EXPECT_EQ (queries.getControlName (columnControl (255, 11)), "ColumnMute");
    EXPECT_EQ (queries.getControlName (columnControl (2, 10)), "ColumnVolume");

    const auto unknown = columnControl (1, 99);
    EXPECT_EQ (queries.getControlValueKind (unknown), -1);
    EXPECT_EQ (queries.getControlShortName (unknown), "");
    EXPECT_EQ (queries.getControlLabel (unknown), "");
    EXPECT_FALSE (queries.getControlAlertSound (unknown));
    EXPECT_EQ (queries.getControlName (unknown), "");
    // Mute is not on device 2, and a concrete device does not fall back to device 1.
    EXPECT_EQ (queries.getControlName (columnControl (2, 11)), "");
}

TEST (CatalogueQueries, OwnersAreListedSortedAndFoundByExactAddress)
{
    QueriesCatalogue q;
    const auto& queries = q.queries;

    // Sorted by name, where the entries were added with Column first, and each owner is listed
    // once.
    EXPECT_EQ (queries.getOwnerNames(), juce::StringArray ({"Application", "Column", "Mixer", "Pad"}));
    EXPECT_EQ (queries.getOwnerName (columnControl (2, 10)), "Column");
    // The owner look-up takes the address literally: 254 is not read as device 1 here, though
    // getControlName accepts it.
    EXPECT_EQ (queries.getOwnerName (columnControl (254, 10)), "[nil]");
    EXPECT_EQ (queries.getOwnerName (columnControl (7, 10)), "[nil]");

    // Mixer has a control in family 3 too; Column is the answer because its entry was added first.
    EXPECT_EQ (queries.getFamilyOwnerName (3), "Column");
    EXPECT_EQ (queries.getFamilyOwnerName (5), "Pad");
    // An unknown family gives an empty text, not the "[nil]" of an unknown address.
    EXPECT_EQ (queries.getFamilyOwnerName (9), "");
}

TEST (CatalogueQueries, AnOwnersAddressesAreAllOfThemOrTheFirstPerControlOnTheDevice)
{
    QueriesCatalogue q;
    const auto& queries = q.queries;

    // Device 0 means no filter: the three Column entries come in the order they were added.
    EXPECT_EQ (
        queries.getOwnerAddresses ("Column", 0),
        (std::vector<ControlAddress>{columnControl (1, 10), columnControl (2, 10), columnControl (1, 11)}));
    EXPECT_EQ (queries.getOwnerAddresses ("Column", 2), (std::vector<ControlAddress>{columnControl (2, 10)}));
    // Device 255 gives one address per control, the first one added. Volume is on devices 1 and 2
    // but appears once, and the address keeps its stored device 1 instead of 255.
    EXPECT_EQ (queries.getOwnerAddresses ("Column", 255),
               (std::vector<ControlAddress>{columnControl (1, 10), columnControl (1, 11)}));
    // Mixer's modifier entry is left out, as it is no control on a device.
    EXPECT_EQ (queries.getOwnerAddresses ("Mixer", 1),
               (std::vector<ControlAddress>{ControlAddress (ControlAddress::controlTag, 3, 1, 0, 30)}));
    EXPECT_TRUE (queries.getOwnerAddresses ("Nobody", 0).empty());
}

TEST (CatalogueQueries, ControlsFoundByNameCarryTheDeviceAsked)
{
    QueriesCatalogue q;
    const auto& queries = q.queries;

    // The name matched is the group. The Volume entries of devices 1 and 2 collapse into one
    // address, which carries the 254 asked for.
    EXPECT_EQ (queries.findControlsByName (254, "ColumnVolume"),
               (std::vector<ControlAddress>{columnControl (254, 10)}));
    EXPECT_EQ (queries.findControlsByName (2, "ColumnVolume"),
               (std::vector<ControlAddress>{columnControl (2, 10)}));
    // The group exists, but only on device 1, so asking for device 2 finds nothing.
    EXPECT_TRUE (queries.findControlsByName (2, "ColumnMute").empty());
    EXPECT_TRUE (queries.findControlsByName (1, "NoSuchGroup").empty());
}

TEST (CatalogueQueries, AFamilysDevicesGainCurrentAndAllWhenThereAreTwoOrMore)
{
    QueriesCatalogue q;
    const auto& queries = q.queries;

    // Family 3 has devices 1 and 2, so 254 (Current) and 255 (All) are appended; family 5 has one
    // device and gets neither.
    EXPECT_EQ (queries.getFamilyDevices (3), (std::vector<uint32_t>{1, 2, 254, 255}));
    EXPECT_EQ (queries.getFamilyDevices (5), (std::vector<uint32_t>{1}));
    EXPECT_TRUE (queries.getFamilyDevices (9).empty());
    EXPECT_EQ (queries.getOwnerDevices ("Column"), (std::vector<uint32_t>{1, 2, 254, 255}));
    // The modifier entry adds no device, which leaves Mixer with one and so without 254 and 255.
    EXPECT_EQ (queries.getOwnerDevices ("Mixer"), (std::vector<uint32_t>{1}));
    // Application addresses have no device, so the list is empty.
    EXPECT_TRUE (queries.getOwnerDevices ("Application").empty());
}

TEST (CatalogueQueries, ChannelChoicesNumberTheFamilysDevicesAndSelectTheMappedOne)
{
    QueriesCatalogue q;
    ChannelChoices choices;
    q.queries.fillChannelChoices (mappingOf ({columnControl (2, 10)}), choices);

    ASSERT_EQ (choices.size(), 4);
    const int32_t channels[]{1, 2, 254, 255};
    for (int32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (choices.getEntry (i).channel, channels[i]);
        // The text is numbered by position from 0, not by channel: channel 1 reads "Column 0" and
        // channel 254 reads "Column 2".
        EXPECT_EQ (choices.getEntry (i).text, "Column " + juce::String (i));
    }
    // The mapping targets device 2, which is at index 1 of the list.
    EXPECT_EQ (choices.getSelected(), 1);
    EXPECT_EQ (choices.getSelectedChannel(), 2);

    struct Case
    {
        const char* name;
        control::EventMapping mapping;
    };
    // Choices are filled for a mapping with exactly one command, on a known control in the control
    // space. Each case breaks one of these conditions.
    const Case untouched[]{
        {"two commands", mappingOf ({columnControl (1, 10), columnControl (2, 10)})},
        {"no command", mappingOf ({})},
        {"a modifier", mappingOf ({ControlAddress (ControlAddress::modifierTag, 3)})},
        {"an unknown control", mappingOf ({columnControl (1, 99)})},
        {"an application command", mappingOf ({ControlAddress (ControlAddress::applicationTag, 0x1001)})},
    };
    for (const auto& c : untouched)
    {
        SCOPED_TRACE (c.name);
        ChannelChoices kept;
        // An entry put in beforehand shows that the call neither clears nor extends the choices.
        kept.add (7, "Kept");
        q.queries.fillChannelChoices (c.mapping, kept);
        EXPECT_EQ (kept.size(), 1);
        EXPECT_EQ (kept.getSelectedText(), "Kept");
    }
}

TEST (ChannelDescriptions, NameEachDeviceOfAFamilyByItsOwner)
{
    OldControlRegistry catalogue;
    addQueriesTestEntry (catalogue, columnControl (1, 10), "Column", "Volume");
    addQueriesTestEntry (catalogue, columnControl (2, 10), "Column", "Volume");
    addQueriesTestEntry (catalogue, ControlAddress (ControlAddress::controlTag, 5, 1, 0, 20), "Pad", "Speed");
    // An application entry must not be taken for a family and device; the empty answer for (1, 1)
    // below checks this.
    addQueriesTestEntry (catalogue, ControlAddress (ControlAddress::applicationTag, 0x0101), "Application",
                         "Quit");
    control::ChannelDescriptions descriptions;
    descriptions.rebuild (catalogue);

    EXPECT_EQ (descriptions.get (3, 1), "Column 1");
    EXPECT_EQ (descriptions.get (3, 2), "Column 2");
    // The names for 254 and 255 exist although no entry has those devices. Pad has them with a
    // single device too, unlike the list from getFamilyDevices.
    EXPECT_EQ (descriptions.get (3, 254), "Current Column");
    EXPECT_EQ (descriptions.get (3, 255), "All Column");
    // Device 0 has no name as long as no entry uses it; the entry added further down brings
    // "Default Column".
    EXPECT_EQ (descriptions.get (3, 0), "");
    EXPECT_EQ (descriptions.get (5, 1), "Pad 1");
    EXPECT_EQ (descriptions.get (5, 255), "All Pad");
    EXPECT_EQ (descriptions.get (1, 1), "");
    EXPECT_EQ (descriptions.get (9, 1), "");

    addQueriesTestEntry (catalogue, columnControl (0, 12), "Column", "Solo");
    addQueriesTestEntry (catalogue, columnControl (0x12, 12), "Column", "Solo");
    // A second rebuild on the same object takes in the new entries and keeps the names of the old
    // ones.
    descriptions.rebuild (catalogue);
    EXPECT_EQ (descriptions.get (3, 0), "Default Column");
    // The device number is printed in decimal: 0x12 is 18.
    EXPECT_EQ (descriptions.get (3, 0x12), "Column 18");
    EXPECT_EQ (descriptions.get (3, 1), "Column 1");
}
