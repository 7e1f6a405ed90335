/*
 * Opens the pack dialogs through the program's Collection and checks that the registered windows
 * show the right content. PackDialogs takes a function that supplies the current session;
 * Collection then asks for a window, which the test finds by searching the top-level windows.
 * Registration is global, so it is undone at the end.
 */
#include "librarywindows/PackDialogs.h"

#include "librarywindows/NewPackDetails.h"
#include "librarywindows/PackDetails.h"
#include "librarywindows/tests/support/PackDialogTestSupport.h"

#include "engine/core/DeviceMapper.h"
#include "packs/Collection.h"

#include <gtest/gtest.h>

namespace pack_dialogs_test
{

/** The content of the first dialog window holding a component of the type, or null. */
template <typename T> T* dialogContent()
{
    // A window counts only if its content has exactly the wanted type, so other open windows are
    // passed over.
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* window = dynamic_cast<juce::DialogWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            if (auto* content = dynamic_cast<T*> (window->getContentComponent()))
                return content;
    return nullptr;
}

TEST (PackDialogs, TheCollectionsPackWindowsShowTheDialogs)
{
    pack_dialog_testing::DialogLibrary library;
    const auto packId = library.addPack ("Drums");
    pack_dialog_testing::CurrentPackDouble session;
    session.columns = 6;
    // The function refers to a local object, so the windows must be unregistered before the test
    // returns.
    torvane_engine::PackDialogs::registerWindows ([&] { return &session; });
    {
        torvane_engine::DeviceMapper mapper;
        torvane_engine::Collection collection (mapper);

        collection.showNewPackDialog();
        torvane_engine::NewPackDetails* newPack = nullptr;
        // The window may open through the message loop, so the search is repeated until it
        // succeeds.
        ASSERT_TRUE (testing_support::waitUntil (
            [&] { return (newPack = dialogContent<torvane_engine::NewPackDetails>()) != nullptr; }));
        // The new pack dialog starts with the current session's column count.
        EXPECT_EQ (pack_dialog_testing::child<juce::ComboBox> (*newPack, "columnsBox")->getSelectedId(), 6);
        newPack->close();
        EXPECT_TRUE (testing_support::waitUntil (
            [&] { return dialogContent<torvane_engine::NewPackDetails>() == nullptr; }));

        collection.showPackDetails (juce::String (packId));
        torvane_engine::PackDetails* details = nullptr;
        ASSERT_TRUE (testing_support::waitUntil (
            [&] { return (details = dialogContent<torvane_engine::PackDetails>()) != nullptr; }));
        ASSERT_NE (details->getPack(), nullptr);
        EXPECT_EQ (details->getPack()->getId(), packId);
        // Closes the dialog as the Escape key would.
        if (auto* window = details->findParentComponentOfClass<juce::DialogWindow>())
            window->escapeKeyPressed();
        EXPECT_TRUE (testing_support::waitUntil (
            [&] { return dialogContent<torvane_engine::PackDetails>() == nullptr; }));
    }
    torvane_engine::PackDialogs::unregisterWindows();
}

} // namespace pack_dialogs_test
