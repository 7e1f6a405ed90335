#include "mapping/mapped/MidiIOSelector.h"
#include "mapping/mapped/Plugin.h"
#include "mapping/tests/support/CircuitProbes.h"
#include "mapping/tests/support/PopupTesting.h"

#include "mapping/circuit/StringPin.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace midi_io_selector_chip_test
{

using mapped::MidiIOSelector;
using mapping::StringPin;
using mapping_testing::CloseEar;
using mapping_testing::pressCloseButton;

namespace
{

    /** Stands in for the MIDI layer's selector: a component that is also a chip with the two outputs. */
    struct StandInSelector : juce::Component, mapping::Chip
    {
        StandInSelector() : midiIn (new StringPin (this)), midiOut (new StringPin (this))
        {
            addOutputPin ("midiIn", midiIn);
            addOutputPin ("midiOut", midiOut);
            ++made;
            last = this;
        }

        ~StandInSelector() override
        {
            ++deleted;
            if (last == this)
                last = nullptr;
        }

        void process (mapping::ChipPin*) override {}

        StringPin* midiIn;
        StringPin* midiOut;

        static inline int made = 0;
        static inline int deleted = 0;
        static inline StandInSelector* last = nullptr;
    };

    mapped::MidiIOSelectorContent makeStandIn()
    {
        auto* selector = new StandInSelector();
        return {selector, selector};
    }

    /** A selector with the stand-in installed and a probe on the inner chip's outputs. */
    struct SelectorRig
    {
        core::Ref<MidiIOSelector> selector{new MidiIOSelector()};
        core::Ref<mapping_testing::ProbeChip> probe = mapping_testing::makeProbe();
        StringPin* heardIn = probe->input<StringPin> ("heardIn");
        StringPin* heardOut = probe->input<StringPin> ("heardOut");

        SelectorRig()
        {
            MidiIOSelector::setContentFactory (&makeStandIn);
            output ("midiIn")->connect (heardIn);
            output ("midiOut")->connect (heardOut);
        }

        ~SelectorRig()
        {
            output ("midiIn")->disconnect (heardIn);
            output ("midiOut")->disconnect (heardOut);
            MidiIOSelector::setContentFactory (nullptr);
        }

        StringPin* output (const char* name) const
        {
            return static_cast<StringPin*> (selector->getChip()->findOutputPin (name));
        }

        int heard (const StringPin* pin) const
        {
            return static_cast<int> (std::count (probe->processed.begin(), probe->processed.end(), pin));
        }
    };

} // namespace

TEST (MidiIOSelectorChip, WithoutAnInstalledContentNothingOpens)
{
    MidiIOSelector::setContentFactory (nullptr);
    core::Ref<MidiIOSelector> selector (new MidiIOSelector());
    selector->openPopup();
    EXPECT_EQ (selector->getWindow(), nullptr);
}

TEST (MidiIOSelectorChip, TheWindowsChoicesReachTheOutputsEvenWhenUnchanged)
{
    SelectorRig rig;
    rig.selector->openPopup();
    auto* window = rig.selector->getWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "MidiIOSelector");
    EXPECT_EQ (window->getWidth(), 400);
    EXPECT_EQ (window->getHeight(), 80);
    EXPECT_TRUE (window->isResizable());
    EXPECT_TRUE (window->isAlwaysOnTop());
    int borders = 0, corners = 0;
    for (auto* child : window->getChildren())
    {
        borders += dynamic_cast<juce::ResizableBorderComponent*> (child) != nullptr ? 1 : 0;
        corners += dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr ? 1 : 0;
    }
    EXPECT_EQ (borders, 1);
    EXPECT_EQ (corners, 0);
    EXPECT_TRUE (rig.probe->processed.empty()) << "opening sends nothing";

    auto* content = StandInSelector::last;
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (window->getContentComponent(), content);

    content->midiIn->setValue ("Device A");
    content->midiIn->setValue ("Device A");
    content->midiOut->setValue ("Device A");
    content->midiOut->setValue ("");
    EXPECT_EQ (rig.output ("midiIn")->value(), "Device A");
    EXPECT_EQ (rig.output ("midiOut")->value(), "");
    EXPECT_EQ (rig.heard (rig.heardIn), 2);
    EXPECT_EQ (rig.heard (rig.heardOut), 2);
    EXPECT_EQ (rig.heardIn->value(), "Device A");
}

TEST (MidiIOSelectorChip, TextsPushedByTheCircuitAreRelayedToo)
{
    SelectorRig rig;
    auto source = mapping_testing::makeProbe();
    auto* feed = source->output<StringPin> ("feed");
    ASSERT_TRUE (feed->connect (rig.selector->getChip()->findInputPin ("guiMidiIn")));
    feed->setValue ("Device B");
    feed->setValue ("Device B");
    EXPECT_EQ (rig.output ("midiIn")->value(), "Device B");
    EXPECT_EQ (rig.heard (rig.heardIn), 2);
    EXPECT_EQ (rig.heard (rig.heardOut), 0);
    feed->disconnect (rig.selector->getChip()->findInputPin ("guiMidiIn"));
}

TEST (MidiIOSelectorChip, ReopeningMakesANewContentAndKeepsTheTexts)
{
    SelectorRig rig;
    rig.selector->openPopup();
    auto* first = StandInSelector::last;
    rig.selector->openPopup();
    EXPECT_EQ (StandInSelector::last, first) << "opening twice leaves one window";
    first->midiIn->setValue ("Device A");

    const auto deletedBefore = StandInSelector::deleted;
    pressCloseButton (rig.selector->getWindow());
    EXPECT_EQ (rig.selector->getWindow(), nullptr);
    EXPECT_EQ (StandInSelector::deleted, deletedBefore + 1) << "the content went with its window";

    const auto heardBefore = rig.probe->processed.size();
    rig.selector->openPopup();
    EXPECT_NE (StandInSelector::last, nullptr);
    EXPECT_EQ (rig.output ("midiIn")->value(), "Device A");
    EXPECT_EQ (rig.probe->processed.size(), heardBefore) << "opening sends nothing";
    StandInSelector::last->midiIn->setValue ("Device C");
    EXPECT_EQ (rig.output ("midiIn")->value(), "Device C");
}

TEST (MidiIOSelectorChip, DestroyingTheChipClosesItsWindowSilently)
{
    std::vector<std::string> log;
    CloseEar ear ("ear", &log);
    const auto deletedBefore = StandInSelector::deleted;
    {
        SelectorRig rig;
        rig.selector->openPopup();
        rig.selector->getWindow()->addListener (&ear);

        std::unique_ptr<mapped::Chip> clone (rig.selector->clone());
        EXPECT_EQ (clone->className(), "MidiIOSelector");
        EXPECT_EQ (static_cast<MidiIOSelector*> (clone.get())->getWindow(), nullptr);
        EXPECT_EQ (static_cast<StringPin*> (clone->getChip()->findOutputPin ("midiIn"))->value(), "");
        EXPECT_NE (rig.selector->getWindow(), nullptr);
    }
    EXPECT_EQ (StandInSelector::deleted, deletedBefore + 1);
    EXPECT_TRUE (log.empty());

    mapped::Plugin plugin;
    auto made = plugin.getChipFactory().create ("MidiIOSelector");
    ASSERT_TRUE (made);
    EXPECT_EQ (made->className(), "MidiIOSelector");
    for (const auto* name : {"guiMidiIn", "guiMidiOut"})
        EXPECT_NE (made->getChip()->findInputPin (name), nullptr) << name;
    for (const auto* name : {"midiIn", "midiOut"})
        EXPECT_NE (made->getChip()->findOutputPin (name), nullptr) << name;
}

} // namespace midi_io_selector_chip_test
