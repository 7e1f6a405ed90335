/*
 * Checks the window's corner component, its content layout, and the main window and main menu that
 * are shared by the whole program. The corner component belongs to the window, takes room beside
 * the menu bar and follows the window's active state. The main window and main menu are global, so
 * the tests that set them must leave them empty again. Tests of activation need windows on the
 * desktop and wait for the window system to respond.
 */
#include "foundation/vice/Window.h"

#include "foundation/tests/support/TestSupport.h"
#include "foundation/vice/WindowUtilities.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using testing_support::waitUntil;

// Reports its own destruction, which shows when the window deletes a component it owns. The flag
// has to outlive the component.
struct DeletionFlagComponent final : juce::Component
{
    explicit DeletionFlagComponent (bool& flagToSet) : flag (flagToSet) {}
    ~DeletionFlagComponent() override { flag = true; }
    bool& flag;
};

// Offers one menu name with an empty popup, enough for a menu bar to be shown.
struct SingleMenuModel final : juce::MenuBarModel
{
    juce::StringArray getMenuBarNames() override { return {"File"}; }
    juce::PopupMenu getMenuForIndex (int, const juce::String&) override { return {}; }
    void menuItemSelected (int, int) override {}
};

struct TestWindow final : vice::Window
{
    // Stays off the desktop unless asked, so layout tests need no native window. The size is fixed
    // because the layout is measured against it.
    TestWindow (bool onDesktop = false) : vice::Window ("Test", juce::Colours::black, 7, onDesktop)
    {
        setSize (800, 600);
    }
};

// Keeps the pointers in the order of the calls. They may outlive their windows, so they must not
// be followed later.
struct MainWindowRecorder final : vice::Window::MainWindowListener
{
    void mainWindowChanged (vice::Window* window) override { seen.push_back (window); }
    std::vector<vice::Window*> seen;
};

} // namespace

TEST (Window, CornerComponentTakesDefaultSizesIsKeptWhenGivenAgainAndDeletedWhenReplaced)
{
    TestWindow window;
    EXPECT_EQ (window.getCornerComponent(), nullptr);
    EXPECT_EQ (window.getCornerWidth(), 0);
    EXPECT_EQ (window.getCornerHeight(), 24);

    bool firstDeleted = false;
    auto* first = new DeletionFlagComponent (firstDeleted);
    // Sizes of 0 ask for the defaults: a width of 100 and the look-and-feel's menu bar height. The
    // window owns the component from here on.
    window.setCornerComponent (first, 0, 0);
    EXPECT_EQ (window.getCornerComponent(), first);
    EXPECT_EQ (window.getCornerWidth(), 100);
    EXPECT_EQ (window.getCornerHeight(), window.getLookAndFeel().getDefaultMenuBarHeight());
    EXPECT_EQ (first->getParentComponent(), &window);
    EXPECT_TRUE (first->isVisible());

    // Giving the same component again must neither delete it nor apply the new sizes, so the width
    // stays 100 and not 209.
    window.setCornerComponent (first, 209, 30);
    EXPECT_FALSE (firstDeleted);
    EXPECT_EQ (window.getCornerWidth(), 100) << "the same component again changes nothing";

    bool secondDeleted = false;
    window.setCornerComponent (new DeletionFlagComponent (secondDeleted), 209, 0);
    EXPECT_TRUE (firstDeleted);
    EXPECT_EQ (window.getCornerWidth(), 209);

    // Null deletes the current component and gives its width back.
    window.setCornerComponent (nullptr, 0, 0);
    EXPECT_TRUE (secondDeleted);
    EXPECT_EQ (window.getCornerComponent(), nullptr);
    EXPECT_EQ (window.getCornerWidth(), 0);
}

TEST (Window, ContentStartsBelowTheTallerOfMenuBarAndCornerComponent)
{
    SingleMenuModel model;
    TestWindow window;
    window.setUsingNativeTitleBar (false);
    window.setMenuBar (&model, 20);

    auto* content = new juce::Component();
    window.setContentOwned (content, false);

    // The top border stands for all four sides in the sums below, so the checks of left and bottom
    // edges also require an even border.
    const auto b = window.getBorderThickness().getTop();
    const auto title = window.getTitleBarHeight();
    EXPECT_EQ (content->getY(), b + title + 20);

    window.setCornerComponent (new juce::Component(), 150, 40);
    // The bar area is as high as the taller of the two: max(20, 40) = 40. With the corner of
    // height 10 further down it is max(20, 10) = 20 again.
    EXPECT_EQ (content->getY(), b + title + 40);
    EXPECT_EQ (content->getX(), b);
    EXPECT_EQ (content->getBottom(), window.getHeight() - b);

    auto* menu = window.getMenuBarComponent();
    ASSERT_NE (menu, nullptr);
    // The menu bar gives up the 150 pixels that the corner component takes at the right.
    EXPECT_EQ (menu->getWidth(), window.getWidth() - 2 * b - 150);
    EXPECT_EQ (window.getCornerComponent()->getBounds(),
               juce::Rectangle<int> (window.getWidth() - b - 150, b + title, 150, 40));

    window.setCornerComponent (new juce::Component(), 150, 10);
    EXPECT_EQ (content->getY(), b + title + 20) << "a shorter corner leaves the menu bar's height";
    // Detaches the menu bar from the model while both still exist.
    window.setMenuBar (nullptr);
}

TEST (Window, CornerComponentIsEnabledOnlyWhileTheWindowIsActive)
{
    TestWindow window (true);
    window.setCornerComponent (new juce::Component(), 0, 0);
    auto* corner = window.getCornerComponent();
    EXPECT_FALSE (corner->isEnabled()) << "a window that is not active yet";

    window.setVisible (true);
    window.toFront (true);
    // Activation arrives from the window system some time after toFront, so it has to be waited
    // for. The corner's state is then checked without a further wait, as it must change together
    // with the activation.
    ASSERT_TRUE (waitUntil ([&] { return window.isActiveWindow(); }));
    EXPECT_TRUE (corner->isEnabled());

    TestWindow other (true);
    other.setVisible (true);
    other.toFront (true);
    ASSERT_TRUE (waitUntil ([&] { return !window.isActiveWindow(); }));
    EXPECT_FALSE (corner->isEnabled());

    other.setVisible (false);
    window.toFront (true);
    ASSERT_TRUE (waitUntil ([&] { return window.isActiveWindow(); }));
    EXPECT_TRUE (corner->isEnabled());
}

TEST (Window, TheMainWindowShowsTheMainMenuAndListenersHearItChange)
{
    SingleMenuModel model;
    SingleMenuModel other;
    MainWindowRecorder recorder;
    // The listener list is static and outlives this test, so the local recorder has to be removed
    // at the end.
    vice::Window::addMainWindowListener (&recorder);

    {
        TestWindow window;
        vice::setMainMenu (&model);
        EXPECT_EQ (vice::getMainMenu(), &model);
        EXPECT_EQ (window.getMenuBarComponent(), nullptr) << "only the main window shows the menu";

        // The menu was set before there was a main window, so becoming the main window must also
        // fetch the menu already installed.
        vice::Window::setMainWindow (&window);
        EXPECT_EQ (vice::Window::getMainWindow(), &window);
        auto* shown = window.getMenuBarComponent();
        ASSERT_NE (shown, nullptr);

        // An unchanged component pointer shows that the menu bar wasn't rebuilt.
        vice::setMainMenu (&model);
        EXPECT_EQ (window.getMenuBarComponent(), shown) << "the installed model is not installed again";

        vice::setMainMenu (&other);
        EXPECT_EQ (vice::getMainMenu(), &other);
        EXPECT_NE (window.getMenuBarComponent(), nullptr);

        vice::clearMainMenu();
        EXPECT_EQ (vice::getMainMenu(), nullptr);
        EXPECT_EQ (window.getMenuBarComponent(), nullptr);
    }

    EXPECT_EQ (vice::Window::getMainWindow(), nullptr) << "a destroyed main window leaves the place empty";
    // One call comes from setMainWindow and one from the window's destruction; the menu changes in
    // between add none.
    ASSERT_EQ (recorder.seen.size(), 2u);
    // The window is gone by now, so its pointer is only compared with null.
    EXPECT_NE (recorder.seen[0], nullptr);
    EXPECT_EQ (recorder.seen[1], nullptr);
    vice::Window::removeMainWindowListener (&recorder);
}

TEST (Window, ADialogCentresOnTheFirstTopLevelWindowButNotOnItself)
{
    {
        juce::DialogWindow alone ("Alone", juce::Colours::grey, true, false);
        alone.setBounds (5, 6, 200, 100);
        // Makes sure that the dialog itself is the first top-level window, the case in which
        // nothing may be moved.
        ASSERT_EQ (juce::TopLevelWindow::getTopLevelWindow (0), &alone);
        EXPECT_FALSE (vice::centreAroundOtherDesktopWindow (&alone));
        EXPECT_EQ (alone.getBounds(), juce::Rectangle<int> (5, 6, 200, 100));
    }

    TestWindow window (true);
    window.setBounds (300, 200, 800, 600);
    juce::DialogWindow dialog ("Dialog", juce::Colours::grey, true, true);
    dialog.setBounds (0, 0, 200, 100);

    ASSERT_EQ (juce::TopLevelWindow::getTopLevelWindow (0), &window);
    EXPECT_TRUE (vice::centreAroundOtherDesktopWindow (&dialog));
    EXPECT_EQ (dialog.getWidth(), 200);
    EXPECT_EQ (dialog.getHeight(), 100);
    // Only the position changes. With the window at its requested bounds the centre is (700, 500),
    // which puts the dialog's corner at (600, 450).
    EXPECT_EQ (dialog.getScreenBounds().getCentre(), window.getScreenBounds().getCentre());
}
