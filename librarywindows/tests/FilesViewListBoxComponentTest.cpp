/*
 * Follows a list over a folder that does not exist yet, with the Mac store restriction switched
 * on, from refused access to a listed file. The view answers for access after setup; the attached
 * list turns that answer into rows or a grant button, and a click on the button makes the view
 * look again.
 */
#include "librarywindows/FilesViewListBoxComponent.h"

#include "librarywindows/tests/support/BrowserTestSupport.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

TEST (LibraryFilesListBox, AFolderWithoutAccessOffersTheGrantButtonUntilAccessIsGranted)
{
    browser_testing::SkinScripts skin;
    library_testing::LibraryFolder library;
    auto& environment = samples::LibraryEnvironment::get();
    environment.featureEnabled = [] (const juce::String& name) { return name == "MacAppStoreRestrictions"; };

    testing_support::TempDirectory folder;
    // The path is named but not created yet, so setup has nothing it can read.
    const auto root = folder.file ("Loops");
    samples::FilesView view;
    view.setup (root.getFullPathName(), "*.wav", {}, true, false);
    EXPECT_FALSE (view.hasAccess()) << "a folder that cannot be read";

    samples::FilesViewListBoxComponent list (&view);
    list.setCellTemplate (R"(<block id="row">{{fileName}}</block>)");
    list.setSearchBarVisible (false);
    list.attachView();
    list.setSize (400, 300);
    testing_support::drainMessages();
    EXPECT_EQ (list.getNumRows(), 0);
    EXPECT_TRUE (list.getGrantButton().isVisible());
    EXPECT_EQ (list.getGrantButton().getButtonText(), "Click to grant access to:\nLoops/");
    // Centred in the 400 x 300 list: (400 - 170) / 2 = 115 and (300 - 80) / 2 = 110.
    EXPECT_EQ (list.getGrantButton().getBounds(), juce::Rectangle<int> (115, 110, 170, 80));

    // Once the folder can be read, the button's check lists it and the button goes.
    root.createDirectory();
    root.getChildFile ("a.wav").replaceWithText ("x");
    list.buttonClicked (&list.getGrantButton());
    testing_support::drainMessages();
    EXPECT_TRUE (view.hasAccess());
    EXPECT_EQ (list.getNumRows(), 1);
    EXPECT_FALSE (list.getGrantButton().isVisible());
}
