/*
 * Drives real movie views with short clips that makeMovieClip() writes into a temporary folder,
 * and checks what the view answers, what its listener hears and which pixels it paints. Length and
 * size are settled once the file is opened, but pictures come from the player's thread and its
 * events reach the listener through the message loop, so the tests wait for those. The cases go
 * from opening, playing and stopping to odd widths, late windows, the end of a clip and unplayable
 * files.
 */
#include "widgets/MovieComponent.h"
#include "widgets/tests/support/MovieClips.h"

#include "video/ScalerImage.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <utility>

namespace movie_component_test
{

using maquillage::MovieComponent;
using movie_testing::makeMovieClip;
using testing_support::TempDirectory;
using testing_support::waitUntil;

/** Remembers what a movie view tells. */
struct MovieRecorder : MovieComponent::Listener
{
    void moviePositionChanged (MovieComponent*, double seconds) override
    {
        lastPosition = seconds;
        ++positions;
    }
    void moviePlayStateChanged (MovieComponent*, int state) override { states.add (state); }

    double lastPosition = -1.0;
    int positions = 0;
    // Holds repeats as well: while playing, the view tells its state at each timer tick, so the
    // tests look at the last entry or search the list.
    juce::Array<int> states;
};

/** A movie view on a window of its own, with a recorder listening. */
struct OnScreenMovie
{
    OnScreenMovie()
    {
        view.setBounds (0, 0, 64, 36);
        view.addListener (&recorder);
        // Gives the view a window; without one loadMovie() would keep the file waiting.
        view.addToDesktop (0);
    }
    // recorder is declared after view and so destroyed first, while the view's destructor still
    // tells a state when it closes its movie; the listener has to go before that.
    ~OnScreenMovie() { view.removeListener (&recorder); }

    MovieComponent view;
    MovieRecorder recorder;
};

bool isColourNear (juce::Colour pixel, juce::Colour wanted)
{
    // Leaves room for what lossy encoding and colour conversion change: 235 for 255 passes, 231
    // does not. Alpha is not compared.
    return std::abs (pixel.getRed() - wanted.getRed()) < 24 &&
           std::abs (pixel.getGreen() - wanted.getGreen()) < 24 &&
           std::abs (pixel.getBlue() - wanted.getBlue()) < 24;
}

juce::Colour centrePixelOf (juce::Component& c)
{
    // Paints the view into an image instead of reading the screen. The centre lies inside the
    // fitted picture, away from any black border.
    const auto snapshot = c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    return snapshot.getPixelAt (snapshot.getWidth() / 2, snapshot.getHeight() / 2);
}

TEST (MovieComponent, OpensAClipAndReportsItsLengthAndSize)
{
    TempDirectory folder;
    const auto clip = folder.file ("clip.mov");
    ASSERT_TRUE (makeMovieClip (clip, "blue", 1.5));

    OnScreenMovie movie;
    EXPECT_TRUE (movie.view.loadMovie (clip, false));
    EXPECT_TRUE (movie.view.isMovieOpen());
    EXPECT_EQ (movie.view.getCurrentMoviePath(), clip);
    EXPECT_EQ (movie.view.getLengthInSeconds(), 1.0); // whole seconds only

    int width = -1, height = -1;
    movie.view.getMovieNaturalSize (width, height);
    EXPECT_EQ (width, 64);
    EXPECT_EQ (height, 36);

    // The first picture makes the movie ready: the listeners hear the position 0.
    EXPECT_TRUE (waitUntil ([&] { return movie.recorder.positions > 0; }));
    // Nothing plays here, so no timer runs and the position can only come from the ready event.
    EXPECT_EQ (movie.recorder.lastPosition, 0.0);
}

TEST (MovieComponent, PlaysAdvancingAndStopsBackAtTheStart)
{
    TempDirectory folder;
    const auto clip = folder.file ("clip.mp4");
    ASSERT_TRUE (makeMovieClip (clip, "blue", 2.0));

    OnScreenMovie movie;
    ASSERT_TRUE (movie.view.loadMovie (clip, false));
    movie.view.play();
    EXPECT_TRUE (movie.view.isPlaying());
    ASSERT_FALSE (movie.recorder.states.isEmpty());
    EXPECT_EQ (movie.recorder.states.getLast(), 1);

    // The first condition reads the player directly, the second what the 25 ms timer told the
    // listener; both have to move.
    EXPECT_TRUE (
        waitUntil ([&] { return movie.view.getPosition() > 0.2 && movie.recorder.lastPosition > 0.2; }));
    EXPECT_EQ (movie.recorder.states.getLast(), 1);

    movie.view.stop();
    EXPECT_FALSE (movie.view.isPlaying());
    EXPECT_EQ (movie.recorder.states.getLast(), 0);
    EXPECT_EQ (movie.view.getPosition(), 0.0);
}

TEST (MovieComponent, ShowsThePicturesOfTheClip)
{
    TempDirectory folder;
    const auto clip = folder.file ("red.mov");
    ASSERT_TRUE (makeMovieClip (clip, "red", 1.0));

    OnScreenMovie movie;
    // Lime green is 205 away from red in both the red and the green channel, so an unchanged view
    // cannot pass the later check.
    EXPECT_TRUE (isColourNear (centrePixelOf (movie.view), juce::Colour (50, 205, 50))); // no movie yet

    ASSERT_TRUE (movie.view.loadMovie (clip, false));
    // No play() is needed: the player publishes the first picture on opening.
    EXPECT_TRUE (waitUntil ([&] { return movie.view.getCurrentPicture().isValid(); }));
    EXPECT_TRUE (isColourNear (centrePixelOf (movie.view), juce::Colours::red))
        << centrePixelOf (movie.view).toDisplayString (true);
}

// At these widths the scaler writes up to 56 bytes past a tightly packed picture's last row (in the
// library, out of the address sanitizer's sight): the pictures have room for that after their last row and
// come whole, laid out as any image of theirs.
TEST (MovieComponent, MoviesOfWidthsTheScalerWritesPastShowWholePictures)
{
    TempDirectory folder;
    const juce::StringArray encoders[] = {{"-c:v", "mpeg4", "-pix_fmt", "yuv420p"},
                                          {"-c:v", "libx264", "-pix_fmt", "yuv444p"}};
    for (const int width : {426, 858})
        for (const auto& encoder : encoders)
        {
            SCOPED_TRACE (juce::String (width) + " " + encoder.joinIntoString (" "));
            const auto clip = folder.file (juce::String (width) + encoder[1] + ".mov");
            ASSERT_TRUE (makeMovieClip (clip, "red", 1.0, juce::String (width) + "x40", encoder));

            OnScreenMovie movie;
            ASSERT_TRUE (movie.view.loadMovie (clip, false));
            ASSERT_TRUE (waitUntil ([&] { return movie.view.getCurrentPicture().isValid(); }));
            const auto picture = movie.view.getCurrentPicture();
            ASSERT_EQ (picture.getWidth(), width);
            ASSERT_EQ (picture.getHeight(), 40);
            const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
            EXPECT_TRUE (video::hasScalerSpare (picture));
            // The spare room must not show in the layout: at width 426 the stride is 1704 and the
            // size 68160.
            EXPECT_EQ (pixels.lineStride, width * 4);
            EXPECT_EQ (pixels.size, (size_t)width * 40 * 4);
            // The first and the last pixel; the last one lies in the row next to the spare room.
            for (const auto& [x, y] : {std::pair{0, 0}, std::pair{width - 1, 39}})
                EXPECT_TRUE (isColourNear (picture.getPixelAt (x, y), juce::Colours::red))
                    << picture.getPixelAt (x, y).toDisplayString (true);
        }
}

TEST (MovieComponent, AMovieLoadedOffScreenOpensOnceTheViewIsOnAWindow)
{
    TempDirectory folder;
    const auto clip = folder.file ("clip.mov");
    ASSERT_TRUE (makeMovieClip (clip, "green", 1.2));

    MovieComponent view;
    view.setBounds (0, 0, 64, 36);
    EXPECT_FALSE (view.loadMovie (clip, true));
    EXPECT_TRUE (view.isMovieOpen());
    // Nothing has been opened yet, so the length is 0 although the view counts as open.
    EXPECT_EQ (view.getLengthInSeconds(), 0.0);

    // parentHierarchyChanged() opens the file within this call, so the checks below need no wait.
    view.addToDesktop (0);
    EXPECT_EQ (view.getCurrentMoviePath(), clip);
    EXPECT_EQ (view.getLengthInSeconds(), 1.0);
    EXPECT_TRUE (view.isControllerVisible());
}

TEST (MovieComponent, TheEndStopsAtTheStartUnlessLooping)
{
    TempDirectory folder;
    const auto clip = folder.file ("short.mov");
    ASSERT_TRUE (makeMovieClip (clip, "white", 0.4));

    {
        OnScreenMovie movie;
        ASSERT_TRUE (movie.view.loadMovie (clip, false));
        movie.view.play();
        // The player itself goes on counting as playing at its end; this turns false when the view
        // has answered the end event with stop().
        EXPECT_TRUE (waitUntil ([&] { return !movie.view.isPlaying(); }));
        EXPECT_EQ (movie.recorder.states.getLast(), 0);
        EXPECT_EQ (movie.view.getPosition(), 0.0);
    }
    {
        OnScreenMovie movie;
        movie.view.setLooping (true);
        ASSERT_TRUE (movie.view.loadMovie (clip, false));
        movie.view.play();
        // Playing past its end twice over: the position went back to the start while it kept playing.
        double highest = 0.0;
        bool wentBack = false;
        EXPECT_TRUE (waitUntil (
            [&]
            {
                const auto now = movie.view.getPosition();
                // The low positions at the beginning do not count, as highest must first have
                // passed 0.2, half the clip.
                wentBack = wentBack || (highest > 0.2 && now < 0.1);
                highest = juce::jmax (highest, now);
                return wentBack;
            }));
        EXPECT_TRUE (movie.view.isPlaying());
        EXPECT_FALSE (movie.recorder.states.contains (0));
    }
}

TEST (MovieComponent, AFileItCannotPlayGivesLengthZeroAndNoCrash)
{
    TempDirectory folder;
    const auto clip = folder.file ("clip.mov");
    ASSERT_TRUE (makeMovieClip (clip, "blue", 1.0));

    // A playlist naming the good clip: a file never makes the player open another path or address.
    const auto playlist = folder.file ("list.m3u8");
    playlist.replaceWithText ("#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\n" + clip.getFullPathName() +
                              "\n#EXT-X-ENDLIST\n");

    juce::MemoryBlock header;
    clip.loadFileAsData (header);
    juce::Random random (96);
    // The first 200 bytes stay as they were and the rest becomes noise; the fixed seed gives the
    // same noise in each run.
    for (size_t i = 200; i < header.getSize(); ++i)
        static_cast<char*> (header.getData())[i] = static_cast<char> (random.nextInt (256));
    const auto damaged = folder.file ("damaged.mov");
    damaged.replaceWithData (header.getData(), header.getSize());

    const auto noise = folder.file ("noise.mp4");
    juce::MemoryBlock bytes (4096);
    for (size_t i = 0; i < bytes.getSize(); ++i)
        static_cast<char*> (bytes.getData())[i] = static_cast<char> (random.nextInt (256));
    noise.replaceWithData (bytes.getData(), bytes.getSize());

    for (const auto& file : {playlist, noise, folder.file ("missing.mov"), damaged})
    {
        SCOPED_TRACE (file.getFileName().toStdString());
        OnScreenMovie movie;
        // The result says nothing about the file: with a window it is true even when the player
        // could not open it.
        movie.view.loadMovie (file, false);
        movie.view.play();
        movie.view.setPosition (0.5);
        // Twice the 25 ms timer interval, so that waiting events and timer ticks can reach the
        // view.
        testing_support::drainMessages (std::chrono::milliseconds (50));
        // The damaged clip may still open and have a length, so its length is left unchecked.
        if (file != damaged)
        {
            EXPECT_EQ (movie.view.getLengthInSeconds(), 0.0);
        }
        movie.view.stop();
        movie.view.closeMovie();
        EXPECT_FALSE (movie.view.isMovieOpen());
    }
}

} // namespace movie_component_test
