/*
 * Opens the learn window for one control of a keyboard mapping set, feeds key events straight into
 * its engine and checks what reaches the engine, the set and the screen. OpenWindow keeps the set,
 * the source component, the clock and the mapper together: a test calls open first, then press,
 * then clicks a window button by index, where 0 is OK and 1 is Cancel. A key learned this way
 * changes the set while the window is still open, which is why OK may have to ask about a conflict
 * and Cancel has something to restore. Two tests at the top stand apart and cover the
 * look-and-feel of LiveMapper and the polling of IOSelector.
 */
#include "mapping/keyboard/KeyboardLiveMapper.h"
#include "mapping/learn/IOSelector.h"
#include "mapping/learn/LiveMapper.h"
#include "mapping/presets/MappingOptionEditor.h"
#include "mapping/presets/PresetOptionsViewport.h"
#include "mapping/presets/PresetSelector.h"
#include "mapping/tests/support/AlertBoxTesting.h"
#include "mapping/tests/support/LearnFixture.h"

#include "control/ChannelChooser.h"
#include "control/LearnLookAndFeelSource.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{

using keyboard_testing::keyEvent;
using Answer = control::SingleEventLiveMappingEngine::Answer;

// Is both a look-and-feel and a learn source, so installing it on a component is enough for the
// mapper to find the source through that component's look-and-feel. The counter is mutable because
// the create method is const.
struct CountingSource : juce::LookAndFeel_V4, control::LearnLookAndFeelSource
{
    mutable int asked = 0;
    std::unique_ptr<juce::LookAndFeel> createLearnWindowLookAndFeel() const override
    {
        ++asked;
        return std::make_unique<juce::LookAndFeel_V4>();
    }
};

// The least that makes LiveMapper concrete; its pins and window are null because the tests that
// use it only touch the look-and-feel.
struct PlainMapper : control::LiveMapper
{
    PlainMapper() : control::LiveMapper (nullptr) {}
    mapping::ChipPin* getInputPin() override { return nullptr; }
    mapping::ChipPin* getOutputPin() override { return nullptr; }
    juce::Component* createWindow (juce::Component*) override { return nullptr; }
    void closeWindow() override {}
};

TEST (LiveMapper, StylesEveryWindowWithOneLookAndFeelAskedForOnceAndTheLearnColours)
{
    CountingSource source;
    juce::Component sourceComponent, first, second;
    sourceComponent.setLookAndFeel (&source);
    {
        // The mapper lives in its own block while the two styled components outlive it, so the
        // order of cleanup at the end of the block matters.
        PlainMapper mapper;
        mapper.applyLookAndFeel (first, &sourceComponent);
        // The second window must reuse what the first call fetched, so the count stays at 1 after
        // both calls.
        mapper.applyLookAndFeel (second, &sourceComponent);
        EXPECT_EQ (source.asked, 1);
        ASSERT_NE (mapper.getLookAndFeel(), nullptr);
        EXPECT_EQ (&first.getLookAndFeel(), mapper.getLookAndFeel());
        EXPECT_EQ (&second.getLookAndFeel(), mapper.getLookAndFeel());

        const std::pair<int, juce::Colour> colours[] = {
            {juce::PopupMenu::backgroundColourId, {198, 206, 217}},
            {juce::PopupMenu::textColourId, {21, 21, 21}},
            {juce::PopupMenu::highlightedTextColourId, {240, 135, 48}},
            {juce::PopupMenu::highlightedBackgroundColourId, {68, 68, 68}},
            {juce::PopupMenu::headerTextColourId, {21, 21, 21}},
            {juce::ComboBox::buttonColourId, {240, 135, 48}},
            {juce::ComboBox::outlineColourId, {21, 21, 21}},
            {juce::ComboBox::backgroundColourId, {198, 206, 217}},
            {juce::ComboBox::textColourId, {21, 21, 21}},
            {juce::TextButton::buttonColourId, {198, 206, 217}},
            {juce::TextButton::buttonOnColourId, {240, 135, 48}},
            {juce::Label::textColourId, {21, 21, 21}},
            {juce::ListBox::backgroundColourId, {85, 85, 85}},
            {juce::AlertWindow::textColourId, {68, 68, 68}},
            {juce::AlertWindow::outlineColourId, {21, 21, 21}},
            {juce::AlertWindow::backgroundColourId, {237, 237, 237}},
            {juce::TextEditor::outlineColourId, {21, 21, 21}},
            {juce::TextEditor::backgroundColourId, {198, 206, 217}},
            {juce::TextEditor::textColourId, {21, 21, 21}},
        };
        // Failures print the id in hex, the form in which JUCE's headers define colour ids.
        for (const auto& [id, colour] : colours)
            EXPECT_EQ (mapper.getLookAndFeel()->findColour (id), colour) << std::hex << id;

        // Both components must let go before the mapper ends with the block, because JUCE asserts
        // when a look-and-feel is deleted while a component still uses it.
        first.setLookAndFeel (nullptr);
        second.setLookAndFeel (nullptr);
    }
    sourceComponent.setLookAndFeel (nullptr);

    // A source that cannot make one gives a plain look-and-feel.
    PlainMapper mapper;
    juce::Component window;
    mapper.applyLookAndFeel (window, nullptr);
    EXPECT_NE (dynamic_cast<juce::LookAndFeel_V4*> (mapper.getLookAndFeel()), nullptr);
    window.setLookAndFeel (nullptr);
}

TEST (IOSelector, ASelectorWithoutAPeriodNeverRefreshes)
{
    struct Selector : control::IOSelector
    {
        using control::IOSelector::IOSelector;
        int refreshed = 0;
        void getSelection (juce::String&, juce::String&) override {}
        void selectDevice (const juce::String&) override {}
        void showSelectionState (const juce::String&) override {}
        void refreshDevices() override { ++refreshed; }
    };

    // The polling selector serves as the clock: once it has refreshed twice, a timer wrongly
    // started for period 0 has had its chance to fire, so the zero count below is not just read
    // too early.
    Selector never (0), polling (10);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return polling.refreshed >= 2; }));
    EXPECT_EQ (never.refreshed, 0);
}

// A learn for one control of the keyboard set, its window built as the keyboard mapper builds it.
struct OpenWindow
{
    learn_testing::QuietKeyboard k;
    // Built from the address of k's centre, so k must stay declared before it and is destroyed
    // after it.
    control::KeyboardEventMappingSet set{&k.centre};
    juce::Component source;
    juce::LookAndFeel_V4 lookAndFeel;
    // The time the engine sees, moved on by press alone, so no test depends on real time.
    uint32_t now = 100000;
    core::Ref<control::KeyboardLiveMapper> mapper;
    // Not owned here: closing the window is left to the mapper. Tests still read the pointer after
    // OK or Cancel, but not after closeWindow.
    control::SingleEventMappingWindow* window = nullptr;

    // The tests pass position -1 for a control that has no mapping yet and 0 for the first mapping
    // of one that has.
    void open (const control::ControlAddress& address, int position)
    {
        source.setLookAndFeel (&lookAndFeel);
        mapper = new control::KeyboardLiveMapper (set, set.mappingForControl (address), position);
        // The lambda captures this, so the engine must not ask for the time once the OpenWindow is
        // gone; the destructor releases the mapper first.
        mapper->getEngine().setClock ([this] { return now; });
        window = dynamic_cast<control::SingleEventMappingWindow*> (mapper->createWindow (&source));
        // Returns at once instead of blocking, and false leaves the keyboard focus alone. Being
        // modal is what the tests later take as the sign that the window is still open.
        window->enterModalState (false);
    }

    ~OpenWindow()
    {
        // A test may already have closed the window and released the mapper itself, hence the
        // check.
        if (mapper != nullptr)
            mapper->closeWindow();
        mapper = nullptr;
        source.setLookAndFeel (nullptr);
    }

    // The clock moves before the event goes in, so the first press arrives at 101000 and the next
    // one at 102000. The event skips any real keyboard and goes directly to the engine.
    void press (const char* key)
    {
        now += 1000;
        mapper->getEngine().eventReceived (keyEvent (key));
    }

    // Makes a fresh query each time, so it reads what the set holds now and not what it held when
    // the window opened.
    juce::String nameOf (const control::ControlAddress& address, int position) const
    {
        return set.getMappingName (set.mappingForControl (address), position);
    }
};

TEST (SingleEventMappingWindow, LaysOutItsPartsAndHidesTheTargetDevice)
{
    OpenWindow w;
    w.open (w.k.deck.fire, -1);
    auto& content = w.window->getContent();
    // Only the size is compared, since the content's position depends on the window's frame.
    EXPECT_EQ (content.getBounds().withZeroOrigin(), juce::Rectangle<int> (0, 0, 450, 450));
    // The parts stack with gaps of 10: 150 + 10 = 160, then 160 + 220 + 10 = 390. The name label
    // touches its editor at 410, which ends at 430 and leaves 20 of the 450 free.
    EXPECT_EQ (w.window->getPresetSelector().getBounds(), juce::Rectangle<int> (0, 0, 450, 150));
    EXPECT_EQ (w.window->getOptionsViewport().getBounds(), juce::Rectangle<int> (0, 160, 450, 220));
    EXPECT_EQ (w.window->getNameLabel().getBounds(), juce::Rectangle<int> (0, 390, 450, 20));
    EXPECT_EQ (w.window->getNameEditor().getBounds(), juce::Rectangle<int> (0, 410, 450, 20));
    EXPECT_EQ (w.window->getNameLabel().getText(), "Optional name");
    EXPECT_EQ (w.window->getDeviceLabel().getText(), "Target Device");
    EXPECT_FALSE (w.window->getDeviceLabel().isVisible());
    EXPECT_FALSE (w.window->getDeviceChooser().isVisible());
    // The chooser is filled although it is hidden; its entry still matters, as the next test
    // shows.
    EXPECT_EQ (w.window->getDeviceChooser().getNumItems(), 1);
}

TEST (SingleEventMappingWindow, TheChoosersDefaultDeviceReachesTheEngineAfterOpening)
{
    OpenWindow w;
    auto onDefault = w.k.deck.fire;
    // Starts on device 0 so that the chooser's default, device 1, makes a visible difference.
    onDefault.setDevice (0);
    w.open (onDefault, -1);
    // Must be read before waiting: the address still has its own device straight after opening,
    // and the change to 1 arrives only while waitUntil runs.
    EXPECT_EQ (w.mapper->getEngine().getMapping().getFirstCommand().getAddress().getDevice(), 0);
    ASSERT_TRUE (testing_support::waitUntil (
        [&] { return w.mapper->getEngine().getMapping().getFirstCommand().getAddress().getDevice() == 1; }));
}

TEST (SingleEventMappingWindow, OkStoresTheNameFirstAndStaysOpenWhenTheQuestionIsCancelled)
{
    for (const auto answer : {Answer::cancel, Answer::add})
    {
        SCOPED_TRACE (answer == Answer::cancel ? "cancelled" : "assigned");
        OpenWindow w;
        // Key A already belongs to another control, so learning it for fire is a conflict and OK
        // has to ask.
        learn_testing::mapKey (w.set, w.k.deck.hold, "A", "Toggler Button");
        w.open (w.k.deck.fire, -1);
        w.press ("A");

        juce::String nameAsked;
        // Stands in for the question box and answers at once. It reads the name from the set at
        // the moment of asking, which proves that OK stored the name before the question and not
        // after the answer.
        w.mapper->getEngine().setQuestionFunction (
            [&] (auto&&, auto&&, auto&&, auto&& answered)
            {
                nameAsked = w.nameOf (w.k.deck.fire, -1);
                answered (answer);
            });
        // False suppresses the editor's change message, so the name can reach the set only through
        // the click on OK.
        w.window->getNameEditor().setText ("mine", false);
        w.window->buttonClicked (w.window->getButton (0));

        EXPECT_EQ (nameAsked, "mine");
        EXPECT_EQ (w.window->isCurrentlyModal(), answer == Answer::cancel);
    }
}

TEST (SingleEventMappingWindow, ItsConflictBoxGoesWithTheMapperAndItsAnswerClosesTheWindowOrNot)
{
    // A plug-in's host may delete the editor, and with it the mapper and its window, while the box is up.
    struct Case
    {
        const char* button; // empty: the mapper is deleted
        bool windowStays;
    };
    for (const auto& c : {Case{"", false}, Case{"Assign", false}, Case{"Cancel", true}})
    {
        SCOPED_TRACE (c.button);
        OpenWindow w;
        learn_testing::mapKey (w.set, w.k.deck.hold, "A", "Toggler Button");
        w.open (w.k.deck.fire, -1);
        w.press ("A");
        w.window->buttonClicked (w.window->getButton (0));
        // No question function is set here, so the engine puts up its real box.
        ASSERT_TRUE (w.mapper->getEngine().isAsking());
        auto* box = juce::Component::getCurrentlyModalComponent();
        ASSERT_NE (box, nullptr);
        // Makes sure the front modal component is the box, as the button would otherwise be looked
        // for in the learn window itself.
        ASSERT_NE (box, w.window);

        const juce::String pressed (c.button);
        if (pressed.isEmpty())
        {
            w.mapper->closeWindow();
            w.mapper = nullptr;
        }
        else
            mapping_testing::clickButton (*box, pressed);
        // Closing the mapper or answering Assign must take away both box and window, leaving 0
        // modal components; Cancel removes just the box and leaves 1.
        EXPECT_TRUE (mapping_testing::waitUntilModalCount (c.windowStays ? 1 : 0));
        if (c.windowStays)
        {
            EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), w.window);
        }
        // In the first case the mapper is already gone, so the learning state is checked for the
        // two answered cases only.
        if (w.mapper != nullptr)
        {
            EXPECT_EQ (w.mapper->getEngine().isLearning(), c.windowStays);
        }
    }
}

TEST (SingleEventMappingWindow, EscapeInTheNameGivesBackTheEnginesName)
{
    OpenWindow w;
    learn_testing::mapKey (w.set, w.k.deck.fire, "A", "Trigger Button", "kept");
    w.open (w.k.deck.fire, 0);
    auto& editor = w.window->getNameEditor();
    EXPECT_EQ (editor.getText(), "kept");
    editor.setText ("typed", false);
    // Calls the listener method directly, which needs no keyboard focus. The typed text was never
    // taken over, so the editor falls back to the engine's name.
    w.window->textEditorEscapeKeyPressed (editor);
    EXPECT_EQ (editor.getText(), "kept");
}

TEST (SingleEventMappingWindow, AnOptionChangeReachesTheTrialMappingAtOnce)
{
    OpenWindow w;
    w.open (w.k.deck.hold, -1);
    w.press ("A");
    const auto query = w.set.mappingForControl (w.k.deck.hold);
    mapping::PresetParameters before;
    // Position 0 can be read before OK because the trial mapping is already in the set once the
    // key is pressed.
    w.set.getMappingParameters (query, 0, before);

    const auto& shown = w.window->getOptionsViewport().getOptionsEditor().getShownEditors();
    ASSERT_FALSE (shown.empty());
    // A lambda cannot name itself, so it goes through a std::function to recurse. The search is
    // depth first and returns the first toggle it meets, or null.
    std::function<juce::ToggleButton*(juce::Component&)> findToggle =
        [&] (juce::Component& c) -> juce::ToggleButton*
    {
        if (auto* found = dynamic_cast<juce::ToggleButton*> (&c))
            return found;
        for (auto* child : c.getChildren())
            if (auto* found = findToggle (*child))
                return found;
        return nullptr;
    };
    auto* toggle = findToggle (*shown.front());
    ASSERT_NE (toggle, nullptr);
    // Flips whatever state the toggle has, so the parameters must differ whichever default the
    // preset starts with. The set is then polled, as the change need not be there when this call
    // returns.
    toggle->setToggleState (!toggle->getToggleState(), juce::sendNotificationSync);

    EXPECT_TRUE (testing_support::waitUntil (
        [&]
        {
            mapping::PresetParameters after;
            w.set.getMappingParameters (query, 0, after);
            return !(after == before);
        }));
}

TEST (SingleEventMappingWindow, CancelRestoresTheSet)
{
    OpenWindow w;
    learn_testing::mapKey (w.set, w.k.deck.hold, "A", "Toggler Button", "held");
    w.open (w.k.deck.fire, -1);
    w.press ("A");
    // The press took key A from hold at once, with the window still open. Without this check the
    // test could pass although there was nothing to restore.
    EXPECT_EQ (w.set.getMappingCount (w.set.mappingForControl (w.k.deck.hold)), 0);

    w.window->buttonClicked (w.window->getButton (1));
    EXPECT_FALSE (w.window->isCurrentlyModal());
    // Cancel has to undo both halves: the trial mapping of fire goes, and hold gets its mapping
    // back with its name.
    EXPECT_EQ (w.set.getMappingCount (w.set.mappingForControl (w.k.deck.fire)), 0);
    EXPECT_EQ (w.nameOf (w.k.deck.hold, 0), "held");
}

} // namespace
