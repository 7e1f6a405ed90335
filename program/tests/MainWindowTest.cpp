/*
 * Drives the program's main window through real starts and shut-downs on the display and compares
 * it with the settings file. The two are tied in both directions: moving the window writes its
 * settings, and writing a setting places the window, with limits on size and with kiosk mode as an
 * exception. Most tests make a temporary folder, then a program that keeps its settings there,
 * then an application started on that program. That order matters, because locals are destroyed in
 * reverse and the folder has to outlive its users. Options such as the mapping or the missing
 * editor are set before the start, which is when the window is built.
 */
#include "program/MainWindow.h"
#include "program/ProgramSettingsProvider.h"
#include "program/tests/support/WindowedProgram.h"

#include "control/ControlCenter.h"

#include "settings/IntPairPropertyValue.h"
#include "settings/SettingsFile.h"
#include "settings/tests/support/LoopbackHttpServer.h"

#include "foundation/tests/support/TestSupport.h"
#include "foundation/vice/WindowUtilities.h"

#include <gtest/gtest.h>

namespace main_window_test
{

using program_testing::CountingKeyboardMapping;
using program_testing::OtherKindZeroMapping;
using program_testing::startApplication;
using program_testing::WindowedProgram;

using Ids = program::ProgramSettingsProvider::SettingId;

static juce::Point<int> pairOf (program::Program& p, int id)
{
    // A setting of another kind fails the cast and gives (-1, -1), which none of the stored pairs
    // compared here equals, so a wrong type shows up as a failed comparison and not as a crash.
    auto* pair =
        dynamic_cast<settings::IntPairPropertyValue*> (p.getSettingsFile()->getValue (id).getCustom());
    return pair != nullptr ? juce::Point<int> (pair->first, pair->second) : juce::Point<int> (-1, -1);
}

// A product that names an update service: the application asks it once it has shown its window.
class UpdatingProgram : public WindowedProgram
{
public:
    UpdatingProgram (const juce::File& folder, const juce::String& service)
        : WindowedProgram (folder), endpoint (service)
    {
    }

    juce::String getUpdateApplicationId() override { return "SELKIRT"; }
    juce::String getUpdateEndpoint() override { return endpoint; }

    juce::String endpoint;
};

TEST (MainWindow, AProductWithAnUpdateServiceAsksItAtStartUpAndStopsAskingAtShutDown)
{
    testing_support::TempDirectory folder;
    // Declared before the program, so the server is still listening while the program and its
    // application are torn down.
    http_test_support::LoopbackHttpServer server ([] (int, const http_test_support::Request&)
                                                  { return std::pair<int, juce::String> (200, "<reply/>"); });
    UpdatingProgram program (folder.getFolder(), server.address());
    auto application = startApplication (program);

    // The request is made in the course of the start and arrives in its own time, so the test
    // waits for it. The requests are read once the count is 1, as index 0 would not exist earlier.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return server.count() == 1; }));
    const auto form = server.requests()[0].form();
    // The size is asserted before entries 1 and 2 are indexed: a shorter form ends the test here.
    ASSERT_EQ (form.size(), 4u);
    EXPECT_EQ (form[1].second, "SELKIRT");
    EXPECT_EQ (form[2].second, program.getVersion().toString (true, false, false));

    application->shutdown();
    // Messages run for another 100 ms after the shut-down, so that a request still under way would
    // have time to reach the server and raise the count above 1.
    testing_support::drainMessages (std::chrono::milliseconds (100));
    EXPECT_EQ (server.count(), 1u);
}

TEST (MainWindow, TheShellDeclaresItsEightSettingsWithTheirDefaults)
{
    testing_support::TempDirectory folder;
    WindowedProgram program (folder.getFolder());
    auto application = startApplication (program);

    auto& settingsFile = *program.getSettingsFile();
    // The position in this array is the id expected for the name: "programVersion" at index 5 must
    // have id 5 and "launchCount" at index 6 must have id 6. Reordering the names breaks the
    // check.
    const char* names[] = {"mainWindowKioskMode", "mainWindowMaximized",     "mainWindowPosition",
                           "mainWindowSize",      "forgottenUpdatesVersion", "programVersion",
                           "launchCount",         "forgottenRatingRequest"};

    for (int id = 0; id < 8; ++id)
        EXPECT_EQ (settingsFile.getSettingId (names[id]), id);

    EXPECT_EQ (settingsFile.getValue (Ids::programVersion).getString(), "1.4.10");
    // The start has already counted itself, so a fresh folder shows 1 and not the 0 of a counter
    // never raised.
    EXPECT_EQ (settingsFile.getValue (Ids::launchCount).getInt(), 1);
    // Size and position are custom values that turn into text as "first,second", the form in which
    // the placement also appears in the stored file.
    EXPECT_EQ (settingsFile.getDefaultValue (Ids::mainWindowSize).getCustom()->toString(), "1280,720");
    EXPECT_EQ (settingsFile.getDefaultValue (Ids::mainWindowPosition).getCustom()->toString(), "100,100");

    application->shutdown();
}

TEST (MainWindow, OpensAtTheDefaultPlacementAndRestoresTheStoredOneAtTheNextStart)
{
    testing_support::TempDirectory folder;
    WindowedProgram program (folder.getFolder());

    {
        // The inner scope destroys the first application before the file is read and before a
        // second one is started on the same program.
        auto application = startApplication (program);

        auto* window = application->getMainWindow();
        ASSERT_NE (window, nullptr);
        EXPECT_TRUE (window->isVisible());
        // The default placement where the primary display's user area holds it, and inside that area
        // in any case.
        const auto* primary = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
        ASSERT_NE (primary, nullptr);
        const juce::Rectangle<int> defaultPlacement (100, 100, 1280, 720);
        EXPECT_TRUE (primary->userArea.contains (window->getBounds()))
            << window->getBounds().toString() << " in " << primary->userArea.toString();
        // The exact placement can be demanded only where it fits: it spans x 100 to 1380 and y 100
        // to 820, so a 1366 x 768 display cannot hold it and only the containment check above
        // applies.
        if (primary->userArea.contains (defaultPlacement))
        {
            EXPECT_EQ (window->getBounds(), defaultPlacement);
        }
        EXPECT_EQ (vice::Window::getMainWindow(), window);

        window->setTopLeftPosition (140, 160);
        // The move reaches the setting at once, without a wait or a save. Writing it to disk is
        // checked separately after the shut-down.
        EXPECT_EQ (pairOf (program, Ids::mainWindowPosition), juce::Point<int> (140, 160));

        // Closing asks the program; it refuses here, and the window stays.
        window->closeButtonPressed();
        // The question to the program comes through the message loop, not from within
        // closeButtonPressed, hence the wait for the count.
        EXPECT_TRUE (testing_support::waitUntil ([&] { return program.quitRequests == 1; }));
        EXPECT_NE (application->getMainWindow(), nullptr);

        application->shutdown();
        EXPECT_EQ (application->getMainWindow(), nullptr);
    }

    // Read after the shut-down, when the changed position must have reached the disk.
    const auto stored = folder.file ("selkirt pro.settings").loadFileAsString();
    EXPECT_TRUE (stored.contains ("140,160")) << stored;

    // The second start uses the same program object and folder, so the position has to come back
    // from the file and the launch count goes on from 1 to 2.
    auto application = startApplication (program);
    EXPECT_EQ (application->getMainWindow()->getPosition(), juce::Point<int> (140, 160));
    EXPECT_EQ (program.getSettingsFile()->getValue (Ids::launchCount).getInt(), 2);
    application->shutdown();
}

TEST (MainWindow, ThePlacementIsFittedInsideASmallDisplaysUserArea)
{
    using Window = program::Program::MainWindowApplication::Window;
    struct Case
    {
        const char* display;
        juce::Rectangle<int> userArea;
        juce::Rectangle<int> fitted;
    };
    const juce::Rectangle<int> defaultPlacement (100, 100, 1280, 720);
    // The size is first cut to the area but not below the minimum, then the position is moved just
    // far enough to fit. In the second case the area ends at y 27 + 773 = 800, so y becomes 800 -
    // 720 = 80, and x becomes 1280 - 1280 = 0. In the third, x is 1366 - 1280 = 86 and y is 738 -
    // 720 = 18. In the last, the 400 x 300 minimum wins over the 300 x 200 area, and the window
    // starts at the area's corner and reaches beyond it.
    const Case cases[] = {
        {"a large display holds it as it is", {0, 0, 1920, 1050}, defaultPlacement},
        {"1280 x 800 with a panel at the top", {0, 27, 1280, 773}, {0, 80, 1280, 720}},
        {"1366 x 768 with a panel at the bottom", {0, 0, 1366, 738}, {86, 18, 1280, 720}},
        {"1024 x 600", {0, 0, 1024, 600}, {0, 0, 1024, 600}},
        {"a display to the right of another", {1920, 0, 1280, 800}, {1920, 80, 1280, 720}},
        {"smaller than the window's minimum", {0, 0, 300, 200}, {0, 0, 400, 300}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.display);
        const auto fitted = Window::fitInside (defaultPlacement, c.userArea, {400, 300});
        EXPECT_EQ (fitted, c.fitted) << fitted.toString();
    }
}

// Presses a key in the window as its peer would deliver it.
static void pressKey (juce::Component& window)
{
    // A failed ASSERT leaves just this helper and the calling test runs on; there the unchanged
    // press count then fails as well.
    ASSERT_NE (window.getPeer(), nullptr);
    window.getPeer()->handleKeyPress (juce::KeyPress ('k'));
}

TEST (MainWindow, KeysReachTheActiveKeyboardMappingAndTheProgramsListener)
{
    testing_support::TempDirectory folder;
    WindowedProgram program (folder.getFolder());
    // The raw pointer is kept beside the reference so that the test can read the pool's counter.
    auto* keyboard = new CountingKeyboardMapping();
    program.mapping = core::Ref<control::ControllerMapping> (keyboard);
    auto application = startApplication (program);
    auto* window = application->getMainWindow();

    pressKey (*window);
    EXPECT_EQ (keyboard->pool.presses, 1);
    EXPECT_EQ (program.programKeys.presses, 1);

    // The mapping leaves the centre's table while the window lives: the window keeps its event pool.
    program.getControlCenter()->clearControllerMappings();
    program.mapping = {};
    pressKey (*window);
    // One more than before: the second press still reached the pool although the centre and the
    // program had both let go of the mapping.
    EXPECT_EQ (keyboard->pool.presses, 2);

    application->shutdown();
}

TEST (MainWindow, AKindZeroMappingThatIsNoKeyboardMappingAddsNoListener)
{
    testing_support::TempDirectory folder;
    WindowedProgram program (folder.getFolder());
    // The mapping has the kind the window looks for but not the keyboard type. The key must then
    // pass it by and still reach the program's own listener exactly once.
    program.mapping = core::Ref<control::ControllerMapping> (new OtherKindZeroMapping());
    auto application = startApplication (program);

    pressKey (*application->getMainWindow());
    EXPECT_EQ (program.programKeys.presses, 1);
    application->shutdown();
}

TEST (MainWindow, StoredSizesAreLimitedAndSettingChangesMoveTheWindow)
{
    testing_support::TempDirectory folder;
    WindowedProgram program (folder.getFolder());
    auto application = startApplication (program);
    auto* window = application->getMainWindow();
    auto& settingsFile = *program.getSettingsFile();

    // Both numbers are out of range: 5000 is cut to the width of the largest display and 10 is
    // raised to the minimum height of 500.
    settingsFile.setValue (Ids::mainWindowSize,
                           settings::PropertyValue (settings::IntPairPropertyValue (5000, 10)));
    int32_t displayWidth = 0, displayHeight = 0;
    vice::getLargestDisplaySize (displayWidth, displayHeight);
    EXPECT_EQ (window->getWidth(), displayWidth);
    EXPECT_EQ (window->getHeight(), 500);
    // The limited size is written back, so the setting holds what the window really has and not
    // the 5000 x 10 that was asked for.
    EXPECT_EQ (pairOf (program, Ids::mainWindowSize), juce::Point<int> (displayWidth, 500));

    settingsFile.setValue (Ids::mainWindowPosition,
                           settings::PropertyValue (settings::IntPairPropertyValue (3, 4)));
    EXPECT_EQ (window->getPosition(), juce::Point<int> (3, 4));
    EXPECT_FALSE (settingsFile.getValue (Ids::mainWindowMaximized).getBool());

    application->shutdown();
}

TEST (MainWindow, InKioskModeMovingAndResizingStoreNothingAndSizeChangesWaitForItsEnd)
{
    testing_support::TempDirectory folder;
    WindowedProgram program (folder.getFolder());
    auto application = startApplication (program);
    auto* window = application->getMainWindow();
    auto& settingsFile = *program.getSettingsFile();

    // Taken before kiosk mode begins, as the values that must survive the move and resize below.
    const auto position = pairOf (program, Ids::mainWindowPosition);
    const auto size = pairOf (program, Ids::mainWindowSize);
    window->getKioskController().setKioskFlag (true);

    window->setBounds (300, 310, 900, 600);
    EXPECT_EQ (pairOf (program, Ids::mainWindowPosition), position);
    EXPECT_EQ (pairOf (program, Ids::mainWindowSize), size);
    EXPECT_TRUE (settingsFile.getValue (Ids::mainWindowKioskMode).getBool());

    // A stored size waits for the end of kiosk mode instead of resizing the window.
    settingsFile.setValue (Ids::mainWindowSize,
                           settings::PropertyValue (settings::IntPairPropertyValue (1000, 700)));
    // Still the bounds set by hand above: the 1000 x 700 just stored has not been applied.
    EXPECT_EQ (window->getBounds(), juce::Rectangle<int> (300, 310, 900, 600));

    window->getKioskController().setKioskFlag (false);
    application->shutdown();
}

TEST (MainWindow, WithoutAnEditorTheWindowStaysEmptyAndIgnoresSettings)
{
    testing_support::TempDirectory folder;
    WindowedProgram program (folder.getFolder());
    // Must be set before the start, since the window gets its content there.
    program.withEditor = false;
    auto application = startApplication (program);

    auto* window = application->getMainWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getContentComponent(), nullptr);

    // The position is compared with itself and not with a fixed number, because where the window
    // opens depends on the display.
    const auto before = window->getPosition();
    program.getSettingsFile()->setValue (Ids::mainWindowPosition,
                                         settings::PropertyValue (settings::IntPairPropertyValue (7, 9)));
    EXPECT_EQ (window->getPosition(), before);

    application->shutdown();
}

} // namespace main_window_test
