// The Session's "ShowPackDetails" through the program's own pack collection and its registered windows.

#include "librarywindows/PackDetails.h"
#include "librarywindows/PackDialogs.h"

#include "engine/session/Video.h"
#include "packs/tests/support/SessionTestRig.h"
#include "foundation/tests/support/TestSupport.h"
#include "library/SamplePack.h"

#include <gtest/gtest.h>

#include <thread>

namespace session_pack_details_test
{

/** The pack details shown in a dialog window, or null. */
torvane_engine::PackDetails* shownPackDetails()
{
    // The first match in window order wins, and windows of other kinds are passed over by the two
    // casts. The pointer is borrowed from its window, so it must not be used after that window has
    // closed.
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* window = dynamic_cast<juce::DialogWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            if (auto* content = dynamic_cast<torvane_engine::PackDetails*> (window->getContentComponent()))
                return content;
    return nullptr;
}

} // namespace session_pack_details_test

using namespace session_pack_details_test;

TEST (SessionPackDetails, AskedForOffTheMainThreadTheCurrentPacksWindowOpensOnIt)
{
    // The world owns the session, and the registered function below keeps a reference to it, so
    // the registration has to be undone before this test returns.
    session_test::SessionWorld world ({});
    auto& session = world.build();
    torvane_engine::PackDialogs::registerWindows ([&] { return &session; });

    // Without a current pack nothing opens.
    session.showPackDetails();
    // An opening may be posted as a message, so the queue is emptied before the check; otherwise a
    // late window would go unnoticed.
    testing_support::drainMessages();
    EXPECT_EQ (shownPackDetails(), nullptr);

    auto& db = *samples::Collection::getInstance()->getDatabase();
    const auto id = library_testing::insertRow (db, "samplePacks", {{"name", "Details"}, {"bpm", 126.0}});
    session.setCurrentPack (std::make_unique<samples::SamplePack> (db.getSamplePackItem (id)));

    // The thread is joined before the check and no messages are handled in between, so a window
    // found at that point could not have come from the main thread's queue.
    std::thread osc ([&] { session.showPackDetails(); });
    osc.join();
    EXPECT_EQ (shownPackDetails(), nullptr); // the window is made on the main thread only
    torvane_engine::PackDetails* details = nullptr;
    // The condition also stores the pointer it finds, so the checks below look at the same
    // component that ended the wait.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return (details = shownPackDetails()) != nullptr; }));
    ASSERT_NE (details->getPack(), nullptr);
    EXPECT_EQ (details->getPack()->getId(), id);

    // Closing goes through the window's own Escape handling, and the wait allows for a window that
    // is deleted later than the key press.
    if (auto* window = details->findParentComponentOfClass<juce::DialogWindow>())
        window->escapeKeyPressed();
    EXPECT_TRUE (testing_support::waitUntil ([] { return shownPackDetails() == nullptr; }));
    torvane_engine::PackDialogs::unregisterWindows();
}
