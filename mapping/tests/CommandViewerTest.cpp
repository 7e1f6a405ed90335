/*
 * Drives a command viewer through its chip's input pin and reads back what its popup window shows.
 * A rig owns the viewer, pushes commands with propagation and returns the window's text, or a
 * marker when no window is open. A window has to be opened before commands arrive, because lines
 * that find it closed are dropped and not replayed. Commands pushed on the test's own thread
 * appear at once, while those pushed from a second thread are posted and appear after the message
 * loop has run.
 */
#include "mapping/mapped/CommandViewer.h"
#include "mapping/mapped/Plugin.h"
#include "mapping/tests/support/PopupTesting.h"

#include "control/ControlAddress.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace command_viewer_test
{

using control::ControlAddress;
using control::ControlCommand;
using mapped::CommandViewer;
using mapped::EventViewer;
using mapping_testing::CloseEar;
using mapping_testing::pressCloseButton;

namespace
{

    // The number becomes the last part of the address, so different numbers give commands with
    // different texts, and the tests recognise a line by that text.
    ControlCommand commandNumber (int number)
    {
        return ControlCommand (
            ControlAddress (ControlAddress::controlTag, 1, 2, static_cast<uint32_t> (number)));
    }

    /** A command viewer held the way circuits hold their chips, and a way to push commands into it. */
    struct ViewerRig
    {
        // The rig holds a counted reference, so leaving its scope releases the viewer; the
        // destruction test depends on this.
        core::Ref<CommandViewer> viewer{new CommandViewer()};

        void push (const ControlCommand& command) const
        {
            // The cast is unchecked and relies on the pin called "input" being a command pin.
            auto* input =
                static_cast<control::ControlCommandPin*> (viewer->getChip()->findInputPin ("input"));
            // Passing true makes the command traverse to the chip; with false it would be stored
            // on the pin and no line would appear.
            input->setCommand (command, true);
        }

        // Null while no window is open. The editor goes with its window, so fetch it again after a
        // close instead of keeping the pointer.
        EventViewer* shown() const { return viewer->getViewerChip()->getViewer(); }
        juce::String text() const
        {
            // The marker keeps a closed viewer apart from an open one without lines, so a
            // comparison with "" also proves that a window is open.
            return shown() != nullptr ? shown()->getText() : juce::String ("(closed)");
        }
    };

    /** The text after the time of day of each line, and the times themselves. */
    juce::StringArray linesOf (const juce::String& text)
    {
        juce::StringArray lines;
        lines.addTokens (text, "\n", "");
        // Each line ends in a newline, so splitting "a\nb\n" gives "a", "b" and an empty last
        // token. Dropping that token makes the size equal the number of lines.
        lines.removeEmptyStrings (false);
        return lines;
    }

} // namespace

TEST (CommandViewer, ALineIsTheTimeOfDayAndTheCommand)
{
    const auto command = commandNumber (7);
    struct Case
    {
        juce::Time time;
        const char* prefix;
    };
    // The cases cover an hour without a leading zero, an afternoon hour brought down from 21 to 9,
    // and midnight written as 12 am. Months count from 0 here, so 11 is December, though the date
    // does not reach the line.
    for (const auto& c : {Case{juce::Time (2026, 11, 28, 9, 5, 7), "9:05:07am"},
                          Case{juce::Time (2026, 11, 28, 21, 30, 0), "9:30:00pm"},
                          Case{juce::Time (2026, 11, 28, 0, 0, 59), "12:00:59am"}})
    {
        SCOPED_TRACE (c.prefix);
        EXPECT_EQ (EventViewer::lineOf (command, c.time),
                   juce::String (c.prefix) + " : command code: " + command.toString());
    }
    // Both sides of the comparisons above use toString and would agree even on an empty text; this
    // check rules that out.
    EXPECT_TRUE (command.toString().contains (" .= "));
}

TEST (CommandViewer, EachCommandAppendsOneLineAtTheEnd)
{
    ViewerRig rig;
    rig.viewer->openPopup();
    // Stops the test here on failure, since the editor is dereferenced below.
    ASSERT_NE (rig.shown(), nullptr);
    auto* window = rig.viewer->getWindow();
    EXPECT_EQ (window->getName(), "Command Viewer");
    EXPECT_EQ (window->getWidth(), 400);
    EXPECT_EQ (window->getHeight(), 400);
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (window->isAlwaysOnTop());
    EXPECT_TRUE (rig.shown()->isReadOnly());
    EXPECT_TRUE (rig.shown()->isMultiLine());
    EXPECT_EQ (rig.shown()->findColour (juce::TextEditor::backgroundColourId).getARGB(), 0xff000000u);
    EXPECT_EQ (rig.shown()->findColour (juce::TextEditor::textColourId).getARGB(), 0xffffffffu);

    // Two commands within one second share their time; a second boundary in between is tried again.
    juce::StringArray lines;
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        // A repeated attempt starts from an empty editor; otherwise a second round would leave
        // four lines instead of two.
        rig.shown()->clear();
        // Formats the clock as the lines do, with seconds and without the date. Equal readings
        // before and after the pushes mean that both commands were stamped within the same second.
        const auto before = juce::Time::getCurrentTime().toString (false, true, true, false);
        rig.push (commandNumber (1));
        rig.push (commandNumber (2));
        const auto after = juce::Time::getCurrentTime().toString (false, true, true, false);
        lines = linesOf (rig.text());
        if (before == after)
            break;
    }
    ASSERT_EQ (lines.size(), 2);
    EXPECT_TRUE (rig.text().endsWithChar ('\n'));
    EXPECT_FALSE (rig.text().startsWithChar ('\n'));
    EXPECT_TRUE (lines[0].endsWith (" : command code: " + commandNumber (1).toString())) << lines[0];
    EXPECT_TRUE (lines[1].endsWith (" : command code: " + commandNumber (2).toString())) << lines[1];
    // The time itself contains colons but no " : " with blanks around it, so cutting at the first
    // such separator leaves the whole time.
    EXPECT_EQ (lines[0].upToFirstOccurrenceOf (" : ", false, false),
               lines[1].upToFirstOccurrenceOf (" : ", false, false));
}

TEST (CommandViewer, ASelectionOrCaretInsideTheTextDoesNotMoveTheNextLine)
{
    ViewerRig rig;
    rig.viewer->openPopup();
    rig.push (commandNumber (1));
    rig.push (commandNumber (2));

    struct Case
    {
        const char* name;
        juce::Range<int> selection;
    };
    // Both positions lie inside the first line. The second case runs on the text the first one
    // left, which is why the expected text is read anew in each round.
    for (const auto& c : {Case{"selection", {3, 12}}, Case{"caret inside", {5, 5}}})
    {
        SCOPED_TRACE (c.name);
        rig.shown()->setHighlightedRegion (c.selection);
        const auto before = rig.text();
        rig.push (commandNumber (3));
        // Fails if the new line replaced the selected characters or went in at the caret.
        EXPECT_TRUE (rig.text().startsWith (before));
        EXPECT_TRUE (rig.text().endsWith (commandNumber (3).toString() + "\n"));
        EXPECT_TRUE (rig.shown()->getHighlightedRegion().isEmpty());
        EXPECT_EQ (rig.shown()->getCaretPosition(), rig.shown()->getTotalNumChars());
    }
}

TEST (CommandViewer, TypingChangesNothing)
{
    ViewerRig rig;
    rig.viewer->openPopup();
    rig.push (commandNumber (1));
    const auto before = rig.text();
    // The keys are handed straight to the editor, so the test does not depend on the window having
    // keyboard focus.
    rig.shown()->keyPressed (juce::KeyPress ('a', {}, 'a'));
    rig.shown()->keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey));
    rig.shown()->insertTextAtCaret ("");
    EXPECT_EQ (rig.text(), before);
}

TEST (CommandViewer, CommandsReachingAClosedViewerAreDropped)
{
    ViewerRig rig;
    rig.push (commandNumber (1));
    rig.viewer->openPopup();
    EXPECT_EQ (rig.text(), "") << "nothing was kept for a later window";

    rig.push (commandNumber (2));
    auto* window = rig.viewer->getWindow();
    auto* shown = rig.shown();
    rig.viewer->openPopup();
    EXPECT_EQ (rig.viewer->getWindow(), window) << "opening twice leaves one window";
    EXPECT_EQ (rig.shown(), shown);
    // The line pushed before the second opening is still there, so opening again neither replaces
    // nor clears the editor.
    EXPECT_EQ (linesOf (rig.text()).size(), 1);

    pressCloseButton (window);
    EXPECT_EQ (rig.viewer->getWindow(), nullptr);
    EXPECT_EQ (rig.shown(), nullptr);
    rig.push (commandNumber (3));
    rig.viewer->openPopup();
    EXPECT_EQ (rig.text(), "") << "a reopened viewer starts empty";
}

TEST (CommandViewer, DestroyingTheChipClosesItsWindowSilently)
{
    std::vector<std::string> log;
    CloseEar ear ("ear", &log);
    // This reference keeps the inner chip alive after the viewer is gone, so that a command can
    // still be sent to it below.
    core::Ref<mapping::Chip> inner;
    // A safe pointer turns null when its component is deleted, which lets the test look at the
    // window after the rig's scope.
    juce::Component::SafePointer<mapped::PopupWindow> window;
    {
        ViewerRig rig;
        rig.viewer->openPopup();
        window = rig.viewer->getWindow();
        window->addListener (&ear);
        inner = rig.viewer->getChip();
    }
    EXPECT_EQ (window, nullptr);
    EXPECT_TRUE (log.empty());

    auto* input = static_cast<control::ControlCommandPin*> (inner->findInputPin ("input"));
    // The surviving chip must cope with a command although its window is gone. Draining afterwards
    // gives work posted by the push a chance to run within this test.
    input->setCommand (commandNumber (4), true);
    testing_support::drainMessages();
}

TEST (CommandViewer, CommandsFromAnotherThreadArriveInOrderOnTheMessageThread)
{
    ViewerRig rig;
    rig.viewer->openPopup();
    constexpr int count = 50;
    std::thread pusher (
        [&]
        {
            for (int i = 0; i < count; ++i)
                rig.push (commandNumber (i));
        });
    // Joining first means all 50 pushes are finished, yet the message loop has not run since, so
    // the editor must still be empty.
    pusher.join();
    EXPECT_EQ (rig.text(), "") << "posted, not written on the pushing thread";

    ASSERT_TRUE (testing_support::waitUntil ([&] { return linesOf (rig.text()).size() == count; }));
    const auto lines = linesOf (rig.text());
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE (lines[i].endsWith (commandNumber (i).toString())) << i;
}

TEST (CommandViewer, LinesPostedToAViewerThatClosedAreDropped)
{
    ViewerRig rig;
    rig.viewer->openPopup();
    std::thread pusher (
        [&]
        {
            for (int i = 0; i < 5; ++i)
                rig.push (commandNumber (i));
        });
    pusher.join();
    rig.viewer->getWindow()->closeButtonPressed();
    // The five lines come due here, while no window is open. The second drain, after reopening,
    // shows that none of them turns up late in the new window.
    testing_support::drainMessages (std::chrono::milliseconds (20));
    rig.viewer->openPopup();
    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_EQ (rig.text(), "");
}

TEST (CommandViewer, ClonesAndRegisteredChipsStartClosed)
{
    ViewerRig rig;
    rig.viewer->openPopup();
    std::unique_ptr<mapped::Chip> clone (rig.viewer->clone());
    EXPECT_EQ (clone->className(), "CommandViewer");
    EXPECT_EQ (static_cast<CommandViewer*> (clone.get())->getWindow(), nullptr);
    // Separate inner chips mean that commands sent to the original do not reach the clone.
    EXPECT_NE (clone->getChip(), rig.viewer->getChip());
    EXPECT_NE (rig.viewer->getWindow(), nullptr);

    mapped::Plugin plugin;
    auto made = plugin.getChipFactory().create ("CommandViewer");
    ASSERT_TRUE (made);
    EXPECT_EQ (made->className(), "CommandViewer");
    EXPECT_NE (made->getChip()->findInputPin ("input"), nullptr);
    EXPECT_EQ (made->getChip()->findOutputPin ("input"), nullptr);
}

} // namespace command_viewer_test
