/*
 * Exercises the MIDI set-up page against a test backend that devices are plugged into and events
 * are sent through. A tab stands for a controller mapping of the set-up; devices that come and go,
 * incoming events and clicks change the set-up or the tabs, and the tests check tab names,
 * colours, buttons and drawn pixels. Many updates reach the page later through the message loop,
 * so tests drain it or wait before they look. The remembered tab name outlives a page, so tests
 * that depend on the selection set it first.
 */
#include "midi/MidiSetupComponent.h"
#include "midi/tests/support/SetupPageRig.h"

#include "foundation/tests/ComponentTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace midi_setup_component_test
{

using midi_testing::SetupPageRig;
using midi_testing::showsColour;

/** A device name beyond ASCII. */
juce::String keysName()
{
    // The plain char constructor of juce::String expects ASCII, so the bytes have to go through
    // fromUTF8.
    return juce::String::fromUTF8 ("Clavier \xc3\xbc");
}

/** The page of the rig's set-up, laid out. */
std::unique_ptr<midi::MidiSetupComponent> openPage (int width = 900, int height = 500)
{
    auto page = std::make_unique<midi::MidiSetupComponent>();
    page->setHelpLink ("See the controllers", juce::URL ("https://example.org/controllers"));
    // Sizing comes last, so that the layout already finds the help link's text.
    page->setSize (width, height);
    return page;
}

juce::StringArray tabNames (midi::MidiSetupComponent& page)
{
    return page.getTabbedComponent().getTabNames();
}

/** The tab's button as drawn. */
juce::Image tabImage (midi::MidiSetupComponent& page, int index)
{
    return component_test_support::snapshotOver (
        *page.getTabbedComponent().getTabbedButtonBar().getTabButton (index));
}

/** Whether a pixel darker than mid grey lies in the area of the image. */
bool hasInk (const juce::Image& image, juce::Rectangle<int> area)
{
    // The right and bottom edges are exclusive. The area has to lie inside the image, because JUCE
    // answers transparent black for a pixel outside, which would count as ink.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getBrightness() < 0.5f)
                return true;
    return false;
}

/** The page with no tab: the two lines in their rectangles, the help link below them, no buttons. */
void expectEmptyPage (midi::MidiSetupComponent& page)
{
    EXPECT_EQ (page.getTabbedComponent().getNumTabs(), 0);
    // The positions hang on h / 2 in whole numbers. A height of 500 puts the lines at 250 and 270
    // and the link at 295; 361 halves to 180, with the lines at 180 and 200 and the link at 225.
    const int w = page.getWidth(), h = page.getHeight();
    const auto image = component_test_support::snapshotOver (page);
    component_test_support::keepSnapshot (image, "MidiSetupComponentEmpty");
    EXPECT_TRUE (hasInk (image, {0, h / 2, w, 20})) << "No MIDI device available";
    EXPECT_TRUE (hasInk (image, {0, h / 2 + 20, w, 20})) << "Please connect your MIDI device";
    // The band above the first line must stay blank; the top 40 pixels are left out of the check.
    EXPECT_FALSE (hasInk (image, {0, 40, w, h / 2 - 40}));
    auto& link = page.getHelpLink();
    EXPECT_TRUE (link.isVisible());
    EXPECT_EQ (link.getButtonText(), "See the controllers");
    EXPECT_EQ (link.getURL().toString (false), "https://example.org/controllers");
    EXPECT_EQ (link.getY(), h / 2 + 45);
    EXPECT_EQ (link.getHeight(), 20);
    EXPECT_EQ (link.getX(), w / 2 - link.getWidth() / 2);
    EXPECT_GT (link.getWidth(), 20);
    EXPECT_FALSE (page.getAddButton().isVisible());
    EXPECT_FALSE (page.getRemoveButton().isVisible());
}

TEST (MidiSetupComponent, WithoutADeviceOrWithOnlyTheTabletLinkItSaysSoAndShowsTheHelpLink)
{
    SetupPageRig rig;
    EXPECT_FALSE (rig.centre.isTakeOverEnabled());
    {
        auto page = openPage();
        EXPECT_TRUE (rig.centre.isTakeOverEnabled()) << "the page switches soft take-over on";
        expectEmptyPage (*page);
    }

    // This mapping counts in the set-up but must not get a tab. The assertion on the count shows
    // that the page is empty although a mapping exists.
    auto tablet = rig.setup().createControllerMapping();
    tablet->getMidiInputPin().setValue ("KEZ");
    rig.setup().addControllerMapping (tablet);
    ASSERT_EQ (rig.setup().getNumControllerMappings(), 1);
    auto page = openPage (640, 361);
    expectEmptyPage (*page);
}

TEST (MidiSetupComponent, SelectsTheFirstPresentDeviceShadesTheAbsentOneAndRemovesItsMappingWithMinus)
{
    SetupPageRig rig;
    // Clears the name that a page of an earlier test may have left, which could otherwise decide
    // the selection in place of the first present device.
    midi::MidiSetupComponent::setRememberedTabName ({});
    ASSERT_TRUE (rig.plug ({"Gone (2)", "Pads (USB)", keysName()}));
    // Unplugging leaves the mapping in the set-up, so the device keeps its tab, in front of the
    // two present ones.
    ASSERT_TRUE (rig.unplug ("Gone (2)"));
    auto page = openPage();
    auto& tabs = page->getTabbedComponent();

    EXPECT_EQ (tabNames (*page),
               juce::StringArray (juce::String ("Gone (2)"), juce::String ("Pads (USB)"), keysName()));
    EXPECT_EQ (tabs.getCurrentTabIndex(), 1) << "the first present device";
    EXPECT_FALSE (page->getHelpLink().isVisible());
    EXPECT_EQ (page->getEditor (1)->getModel(), rig.setup().findControllerMapping ("Pads (USB)"));

    const juce::Colour absent (200, 200, 200), present (237, 237, 237);
    EXPECT_EQ (tabs.getTabBackgroundColour (0), absent);
    EXPECT_EQ (tabs.getTabBackgroundColour (2), present);
    EXPECT_TRUE (showsColour (tabImage (*page, 0), absent, 3));
    // The two greys lie 37 apart in each channel, well beyond the tolerance of 3, so the image can
    // be told to show the one and not the other.
    EXPECT_FALSE (showsColour (tabImage (*page, 0), present, 3));
    EXPECT_TRUE (showsColour (tabImage (*page, 2), present, 3));

    // The buttons follow the selection with a delay, so the test waits for one of them before it
    // looks at the other.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return !page->getAddButton().isVisible(); }));
    EXPECT_FALSE (page->getRemoveButton().isVisible()) << "a present device cannot be removed";

    tabs.setCurrentTabIndex (0, true);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return page->getRemoveButton().isVisible(); }));
    EXPECT_TRUE (page->getRemoveButton().isEnabled());
    EXPECT_FALSE (page->getAddButton().isVisible());
    EXPECT_EQ (page->getRemoveButton().getTooltip(), "Remove this disconnected MIDI device.");

    // Calling the handler directly lets no message loop run in between, so the next check proves
    // that the tabs were rebuilt inside the click.
    page->buttonClicked (&page->getRemoveButton());
    EXPECT_EQ (tabNames (*page), juce::StringArray (juce::String ("Pads (USB)"), keysName()))
        << "rebuilt before the click returns";
    EXPECT_EQ (rig.setup().findControllerMapping ("Gone (2)"), nullptr);
    EXPECT_EQ (rig.setup().getNumControllerMappings(), 2);
    // With the first mapping gone the others move down by one, and the editor of each tab must
    // show the mapping that now has its index.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ (page->getEditor (i)->getModel(), rig.setup().getControllerMapping (i));
    EXPECT_FALSE (page->getHelpLink().isVisible());
    testing_support::drainMessages();
    EXPECT_FALSE (page->getRemoveButton().isVisible());
}

TEST (MidiSetupComponent, ReopensOnTheRememberedTabWhenATabHasItsName)
{
    SetupPageRig rig;
    // Three spaces are a proper tab name. It must be matched as it stands and not be treated as
    // empty, which would select tab 0 instead of 2.
    ASSERT_TRUE (rig.plug ({"Pads", "Keys", "   "}));

    struct Case
    {
        const char* remembered;
        int selected;
    };
    for (const auto& c : {Case{"Keys", 1}, Case{"   ", 2}, Case{"Nobody", 0}, Case{"", 0}})
    {
        SCOPED_TRACE (c.remembered);
        // Set anew in each round, because the page closed at the end of the round before stored
        // its own selection.
        midi::MidiSetupComponent::setRememberedTabName (c.remembered);
        auto page = openPage();
        EXPECT_EQ (page->getTabbedComponent().getCurrentTabIndex(), c.selected);
    }

    // The page that goes remembers its selection for the next one.
    {
        auto page = openPage();
        // The selection is stored when the page is destroyed at the end of this scope, so the name
        // is read only after it.
        page->getTabbedComponent().setCurrentTabIndex (1, true);
    }
    EXPECT_EQ (midi::MidiSetupComponent::getRememberedTabName(), "Keys");
    auto page = openPage();
    EXPECT_EQ (page->getTabbedComponent().getCurrentTabName(), "Keys");
}

TEST (MidiSetupComponent, AnEventBurstKeepsTheTabGreenUntil100MillisecondsAfterTheLastEvent)
{
    SetupPageRig rig;
    midi::MidiSetupComponent::setRememberedTabName ({});
    ASSERT_TRUE (rig.plug ({"Pads", "Keys"}));
    auto page = openPage();
    auto& tabs = page->getTabbedComponent();
    const juce::Colour green (0, 128, 0), grey (237, 237, 237);

    auto last = std::chrono::steady_clock::now();
    // Twenty events with about 20 ms between them take some 400 ms, so a light timed from the
    // first event would have gone out midway.
    for (int i = 0; i < 20; ++i)
    {
        rig.backend.send (rig.inputIds["Keys"],
                          juce::MidiMessage::noteOn (1, 36 + i % 12, juce::uint8 (100)));
        ASSERT_TRUE (rig.backend.waitUntilDelivered());
        // Taken after the delivery, so the tab's 100 ms may have begun slightly before this
        // moment; the check below therefore asks for 95.
        last = std::chrono::steady_clock::now();
        testing_support::drainMessages (std::chrono::milliseconds (20));
        EXPECT_EQ (tabs.getTabBackgroundColour (1), green) << i;
        EXPECT_EQ (tabs.getTabBackgroundColour (0), grey) << "only the device's own tab";
    }
    // A tab in the back is drawn in a gradient around its colour.
    EXPECT_TRUE (showsColour (tabImage (*page, 1), green, 30));
    ASSERT_TRUE (testing_support::waitUntil ([&] { return tabs.getTabBackgroundColour (1) == grey; }));
    EXPECT_GE (std::chrono::steady_clock::now() - last, std::chrono::milliseconds (95));
    EXPECT_TRUE (showsColour (tabImage (*page, 1), grey, 3));
    EXPECT_FALSE (showsColour (tabImage (*page, 1), green, 30));
}

TEST (MidiSetupComponent, RemovingTheLastTabBringsTheMessagesBack)
{
    SetupPageRig rig;
    ASSERT_TRUE (rig.plug ({"Solo"}));
    ASSERT_TRUE (rig.unplug ("Solo"));
    auto page = openPage();
    ASSERT_EQ (tabNames (*page), juce::StringArray ("Solo"));
    // With no present device to prefer, the absent one's tab is selected, and the minus button
    // appears for it after a delay.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return page->getRemoveButton().isVisible(); }));

    page->buttonClicked (&page->getRemoveButton());
    EXPECT_EQ (rig.setup().getNumControllerMappings(), 0);
    testing_support::drainMessages();
    expectEmptyPage (*page);
}

TEST (MidiSetupComponent, FollowsTheSetUpWhileTheDriverDeliversEventsAndDevicesComeAndGo)
{
    SetupPageRig rig;
    ASSERT_TRUE (rig.plug ({"Pads", "Keys"}));
    // Editors may exist already, so later counts are compared with this one and not with fixed
    // numbers.
    const int editors = midi::MidiControllerMappingEditor::getInstanceCount();
    {
        auto page = openPage();
        std::atomic<bool> done{false};
        // Copied before the thread starts: the loop below adds "Drums" to inputIds, and the sender
        // must not read that map at the same time.
        const auto pads = rig.inputIds["Pads"], keys = rig.inputIds["Keys"];
        std::thread sender (
            [&]
            {
                for (int i = 0; !done; ++i)
                {
                    rig.backend.send (pads, juce::MidiMessage::noteOn (1, 36, juce::uint8 (100)));
                    rig.backend.send (keys, juce::MidiMessage::noteOff (1, 40));
                    rig.backend.waitUntilDelivered();
                }
            });
        for (int i = 0; i < 30; ++i)
        {
            // Makes the page take in the set-up again while events keep arriving. No ASSERT stands
            // between the thread's start and its join, because an early return would destroy a
            // joinable thread, and that ends the program.
            rig.setup().getChangeTrigger()->trigger();
            if (i == 10)
                rig.inputIds["Drums"] = rig.backend.plugInput ("Drums");
            testing_support::drainMessages();
        }
        done = true;
        sender.join();
        ASSERT_TRUE (testing_support::waitUntil ([&] { return tabNames (*page).contains ("Drums"); }));
        EXPECT_EQ (tabNames (*page), juce::StringArray ({"Pads", "Keys", "Drums"}));
        // After the repeated updates there is still one editor for each of the three tabs, so
        // replaced editors must have been deleted.
        EXPECT_EQ (midi::MidiControllerMappingEditor::getInstanceCount(), editors + 3);

        // A device that goes while the page is open keeps its tab, shaded at the set-up's next change.
        ASSERT_TRUE (rig.unplug ("Keys"));
        EXPECT_TRUE (testing_support::waitUntil (
            [&] {
                return page->getTabbedComponent().getTabBackgroundColour (1) == juce::Colour (200, 200, 200);
            }));
        EXPECT_EQ (tabNames (*page), juce::StringArray ({"Pads", "Keys", "Drums"}));
    }
    EXPECT_EQ (midi::MidiControllerMappingEditor::getInstanceCount(), editors)
        << "the editors go with the page";

    // Nothing of the page is reached by the events that come after it.
    rig.backend.send (rig.inputIds["Pads"], juce::MidiMessage::noteOn (1, 36, juce::uint8 (100)));
    EXPECT_TRUE (rig.backend.waitUntilDelivered());
}

} // namespace midi_setup_component_test
