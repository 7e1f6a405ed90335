/*
 * Checks how the list of known MIDI controllers is filled and how a device name finds its
 * controller. The shared instance is built from built-in records followed by documents in the user
 * folder, while a plain local list is used for the matching rules and the change notices. Lookup
 * tries the exact device name and also a base name without a trailing number such as "(2)".
 */
#include "midi/MidiControllerList.h"

#include "control/tests/support/ControllerDocumentText.h"
#include "foundation/tests/support/TestSupport.h"
#include "mapping/controllers/BuiltinDocuments.h"
#include "mapping/controllers/ControllerFactory.h"
#include "mapping/tests/support/ControllerFixtures.h"

#include <gtest/gtest.h>

namespace
{

// The name must be that of a built-in document, since the result is used at once.
midi::MidiControllerList::Record record (const char* name, bool hidden = false)
{
    const auto* document = control::findBuiltinDocument (name);
    return {document->data, document->size, hidden};
}

TEST (MidiControllerList, IsMadeFromTheRecordsThenTheFolder)
{
    testing_support::TempDirectory temp;
    auto& factory = control::ControllerFactory::getInstance();
    factory.setUserDataFolder (temp.getFolder());
    // The document has to be in the folder before createInstance reads it.
    factory.getFolder (control::midiController)
        .getChildFile ("77.mappings")
        .replaceWithText (controller_testing::documentText ("midi", "77"));

    auto& list = midi::MidiControllerList::createInstance (
        {record ("APC Mini.mappings"), record ("VST.mappings", true), record ("Launchpad MK2.mappings")},
        true);
    EXPECT_EQ (midi::MidiControllerList::getInstance(), &list);
    ASSERT_EQ (list.getNumControllers (true), 4);
    EXPECT_EQ (list.getNumControllers (false), 3);
    EXPECT_EQ (list.getController (0)->getId(), 97743482u);
    // Four controllers are held, yet the one from the folder sits at index 2, because the index
    // passes over the hidden VST entry.
    EXPECT_EQ (list.getController (2)->getId(), 77u);
    EXPECT_TRUE (list.getController (0)->isReadOnly());
    EXPECT_FALSE (list.getController (2)->isReadOnly());

    struct Case
    {
        const char* device;
        uint32_t id;
    };

    // An id of 0 means no match. A trailing space or number is tolerated, but letter case and a
    // shortened name are not. The hidden VST controller is still found by its device.
    const Case cases[] = {
        {"APC MINI ", 97743482u},  {"APC MINI (2)", 97743482u},       {"apc mini", 0},
        {"VST MIDI", 1234084399u}, {"Launchpad MK2 (3)", 388534935u}, {"Launchpad", 0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.device);
        const auto found = list.findForDevice (c.device);
        EXPECT_EQ (found == nullptr ? 0u : found->getId(), c.id);
    }

    // The reference list is no longer valid after this.
    midi::MidiControllerList::deleteInstance();
    EXPECT_EQ (midi::MidiControllerList::getInstance(), nullptr);
}

TEST (MidiControllerList, AnExactDeviceNameWinsOverABaseName)
{
    midi::MidiControllerList list;
    controller_testing::ChangeCounter changes;
    list.addListener (&changes);

    auto named = [] (uint32_t id, const char* device)
    {
        auto controller = controller_testing::plain (id);
        auto info = controller->getDocument()->getInfo();
        info.setPropertyValue (control::ControllerInfo::macDevice, device);
        controller->getDocument()->setInfo (info);
        return controller;
    };

    list.add (named (1, "Pads"), false, false, false);
    list.add (named (2, "Pads (2)"), false, false, false);
    // Controller 1 was added first and fits by its base name, yet the exact name wins. "Pads (3)"
    // has no exact match and falls back to "Pads".
    EXPECT_EQ (list.findForDevice ("Pads (2)")->getId(), 2u);
    EXPECT_EQ (list.findForDevice ("Pads (3)")->getId(), 1u);
    EXPECT_EQ (changes.count, 2);
    // changes is declared after list and so is destroyed first; the list must not be left with a
    // pointer to it.
    list.removeListener (&changes);
}

} // namespace
