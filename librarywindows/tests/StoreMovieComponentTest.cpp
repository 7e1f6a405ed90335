/*
 * Plays a generated clip from a loopback server through the real store movie component and checks
 * the position and state notices a store row would receive.
 */
#include "librarywindows/StoreMovieComponent.h"

#include "movieview/tests/support/MovieClips.h"

#include "foundation/tests/support/LoopbackHttpServer.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace store_movie_component_test
{

using torvane_engine::StoreMovieView;

// Keeps the last position and the whole sequence of states, as a row would hear them.
struct RowDouble : StoreMovieView::Listener
{
    void moviePositionChanged (StoreMovieView*, double seconds) override { lastPosition = seconds; }
    void moviePlayStateChanged (StoreMovieView*, int state) override { states.add (state); }
    // Negative until the first notice, so a reported position of 0 can be told from no report.
    double lastPosition = -1.0;
    juce::Array<int> states;
};

TEST (StoreMovieComponent, PlaysAPackPreviewAddressForItsRow)
{
    testing_support::TempDirectory folder;
    const auto clip = folder.file ("preview.mp4");
    // The clip is made by the test itself; if that fails there is nothing to play, so the test
    // ends here.
    ASSERT_TRUE (movie_testing::makeTestClip (clip, 2.0, "64x48"));
    juce::MemoryBlock body;
    ASSERT_TRUE (clip.loadFileAsData (body));
    testing_support::LoopbackHttpServer server;
    ASSERT_TRUE (server.isRunning());
    server.addFile ("preview.mp4", body);

    auto view = torvane_engine::StoreMovieComponent::make();
    RowDouble row;
    view->addListener (&row);
    view->setBounds (0, 0, 128, 96);
    // Loading fails without a window to show the movie in, but the address is kept: after the view
    // is on the desktop, play starts it without a second load.
    EXPECT_FALSE (view->loadMovie (juce::URL (server.url ("preview.mp4")), false)); // not on screen yet
    view->addToDesktop (0);
    // Looping keeps the two second clip running however long the wait for its position takes.
    view->setLooping (true);
    view->play();
    EXPECT_TRUE (view->isPlaying());
    EXPECT_EQ (row.states.getLast(), StoreMovieView::playing);
    // The wait lets messages through, and a position past 0.2 shows that playback moves on and has
    // not merely been announced.
    EXPECT_TRUE (testing_support::waitUntil ([&] { return row.lastPosition > 0.2; }));
    EXPECT_EQ (view->getLengthInSeconds(), 2.0);

    view->stop();
    EXPECT_FALSE (view->isPlaying());
    EXPECT_EQ (row.states.getLast(), StoreMovieView::stopped);
}

} // namespace store_movie_component_test
