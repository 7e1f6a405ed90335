/*
 * Drives the movie view from outside, with clips made on the spot, from loading through playing,
 * seeking and looping to failing and closing. Most tests put an OnScreenMovie on the desktop, load
 * a local file or one from a loopback server, and wait on what its recorder has heard, since
 * opening and decoding go on in a player thread. The states the listeners hear are 0 for stopped,
 * 1 for playing and 2 for stalled. The closing tests also count the threads by name, so a player
 * left over from an earlier test would upset them.
 */
#include "movieview/MovieComponent.h"
#include "movieview/tests/support/MovieClips.h"

#include "video/sources/ScalerImage.h"

#include "foundation/tests/support/LoopbackHttpServer.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace movie_component_test
{

using maquillage::MovieComponent;
using movie_testing::makeMovieClip;
using movie_testing::makeTestClip;
using testing_support::LoopbackHttpServer;
using testing_support::TempDirectory;
using testing_support::threadsNamed;
using testing_support::waitUntil;

/** Remembers what a movie view tells, with the picture shown at each position. */
struct MovieRecorder : MovieComponent::Listener
{
    // Takes the shown picture's time and the clock in the same call as the position, so that a
    // test can later compare the two and measure the gaps between notices.
    void moviePositionChanged (MovieComponent* view, double seconds) override
    {
        positions.push_back (
            {seconds, view->getCurrentPictureTime(), juce::Time::getMillisecondCounterHiRes()});
    }
    void moviePlayStateChanged (MovieComponent*, int state) override { states.add (state); }

    struct Position
    {
        double seconds, pictureTime, atMs;
    };

    // The -1 stands for no notice yet, so a wait for a position such as 2.5 goes on instead of
    // reading an empty vector.
    double lastPosition() const { return positions.empty() ? -1.0 : positions.back().seconds; }

    std::vector<Position> positions;
    juce::Array<int> states;
};

/** A movie view on a window of its own, with a recorder listening. */
struct OnScreenMovie
{
    // The recorder listens before the view gets its window, because a view opens its movie only on
    // a window and no notice should be missed.
    explicit OnScreenMovie (juce::Rectangle<int> bounds = {0, 0, 64, 36})
    {
        view.setBounds (bounds);
        view.addListener (&recorder);
        view.addToDesktop (0);
    }
    // The recorder is declared after the view and so is destroyed before it; without this the view
    // would still hold a pointer to it while being taken down.
    ~OnScreenMovie() { view.removeListener (&recorder); }

    // Takes the first position notice as the sign that the movie is open. A source that fails
    // gives no position at all, so the wait then runs out and answers false.
    bool waitUntilReady()
    {
        return waitUntil ([this] { return !recorder.positions.empty(); });
    }

    MovieComponent view;
    MovieRecorder recorder;
};

/** The lines the views log while it lives. */
struct ConsoleCapture
{
    // The log function is shared by all views and captures this object, so the destructor has to
    // put an empty one in its place. Each line is kept as the level, a space and the text, which
    // lets a test check the level by the prefix "3 ".
    ConsoleCapture()
    {
        MovieComponent::setConsoleLog ([this] (const juce::String& text, int level)
                                       { lines.add (juce::String (level) + " " + text); });
    }
    ~ConsoleCapture() { MovieComponent::setConsoleLog ({}); }
    juce::StringArray lines;
};

/** Whether no thread of the name is left, waiting for the system to take away one that ended: a JUCE thread
    is seen to end before its last steps out of the system, which a busy machine may put off a while. */
bool noThreadNamed (const juce::String& name)
{
    return waitUntil ([&] { return threadsNamed (name) == 0; });
}

/** How long a close that ends its thread may take: a slow or busy machine's room (scaled), but less than
    the player's own wait for its thread, so that a close that gave up on the thread still tells. */
double closeLimitMs()
{
    // The type is spelled out because std::min deduces a single type from both operands, and the
    // limit need not have the type count() returns.
    return static_cast<double> (std::min<std::chrono::milliseconds::rep> (
        testing_support::scaledDeadline (std::chrono::milliseconds (1000)).count(),
        maquillage::MoviePlayer::kCloseWaitMs));
}

// Allows for the small shifts that encoding and colour conversion bring. For a wanted red of 255 a
// channel of 232 passes, while 231 is 24 away and fails. The channels are promoted to int before
// the subtraction, so a darker pixel gives a negative difference and not a wrapped one.
bool isColourNear (juce::Colour pixel, juce::Colour wanted)
{
    return std::abs (pixel.getRed() - wanted.getRed()) < 24 &&
           std::abs (pixel.getGreen() - wanted.getGreen()) < 24 &&
           std::abs (pixel.getBlue() - wanted.getBlue()) < 24;
}

// Paints the component into an image at scale 1, so the result is what the view would draw now,
// not the decoded picture. For a 64 x 36 view the pixel is the one at 32, 18.
juce::Colour centrePixelOf (juce::Component& c)
{
    const auto snapshot = c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    return snapshot.getPixelAt (snapshot.getWidth() / 2, snapshot.getHeight() / 2);
}

// What the view paints while it has no movie: the tests look for it before a load and again after
// a source has failed.
const juce::Colour kLimeGreen (50, 205, 50);

/** One 10.9-second test clip for the whole program (made on first use). */
const juce::File& longClip()
{
    // The folder is declared before the clip is made in it and lives until the program ends, so
    // the file stays there for each test that asks. If the clip cannot be made the answer is an
    // empty File, which the callers' first assertion or ServedClip::isServing() turns into a
    // failure.
    static TempDirectory folder;
    static const auto clip = [&]
    {
        const auto file = folder.file ("long.mp4");
        return makeTestClip (file, 10.9) ? file : juce::File();
    }();
    return clip;
}

/** The long clip served at "/clip.mp4" by a loopback server of its own. */
struct ServedClip
{
    ServedClip()
    {
        if (longClip().loadFileAsData (body))
            server.addFile ("clip.mp4", body);
    }

    // An empty body means the long clip could not be made or read, in which case nothing was added
    // to the server either.
    bool isServing() const { return server.isRunning() && body.getSize() > 0; }
    juce::URL url() const { return juce::URL (server.url ("clip.mp4")); }

    LoopbackHttpServer server;
    juce::MemoryBlock body;
};

// Follows one file from being merely remembered to being opened: without a window the view has a
// movie but no player, and the window's arrival creates the player.
TEST (MovieComponent, AMovieLoadedOffScreenOpensOnceTheViewIsOnAWindow)
{
    ASSERT_TRUE (longClip().existsAsFile());

    MovieComponent view;
    MovieRecorder recorder;
    view.addListener (&recorder);
    view.setBounds (0, 0, 64, 48);
    EXPECT_TRUE (isColourNear (centrePixelOf (view), kLimeGreen)); // no movie

    // False here does not mean a bad file, only that nothing was opened yet; the view still counts
    // the movie as open and reports a length of 0 until there is a player.
    EXPECT_FALSE (view.loadMovie (longClip(), true));
    EXPECT_TRUE (view.isMovieOpen());
    EXPECT_EQ (view.getPlayer(), nullptr);
    EXPECT_EQ (view.getLengthInSeconds(), 0.0);

    view.addToDesktop (0);
    ASSERT_NE (view.getPlayer(), nullptr);
    EXPECT_EQ (view.getCurrentMoviePath(), longClip());
    EXPECT_TRUE (view.isControllerVisible());

    // Opening a second time (a new window) opens nothing more: the pending file was cleared.
    const auto* opened = view.getPlayer();
    view.removeFromDesktop();
    view.addToDesktop (0);
    EXPECT_EQ (view.getPlayer(), opened);

    // Ready: the listeners hear the position 0.
    ASSERT_TRUE (waitUntil ([&] { return !recorder.positions.empty(); }));
    EXPECT_EQ (recorder.positions.front().seconds, 0.0);
    EXPECT_EQ (view.getLengthInSeconds(), 10.0); // whole seconds only
    view.removeListener (&recorder);
}

TEST (MovieComponent, TheViewTakesTheMoviesProportionsAndSize)
{
    TempDirectory folder;
    const auto movFile = folder.file ("clip.mov");
    const auto soundOnly = folder.file ("sine.mp4");
    ASSERT_TRUE (makeTestClip (movFile, 1.0, "320x240", false));
    ASSERT_TRUE (movie_testing::makeSoundClip (soundOnly, 1.0));

    for (const auto& clip : {longClip(), movFile})
    {
        SCOPED_TRACE (clip.getFileName().toStdString());
        OnScreenMovie movie ({0, 0, 400, 400});
        ASSERT_TRUE (movie.view.loadMovie (clip, false));
        ASSERT_TRUE (movie.waitUntilReady());
        // The 4:3 picture is fitted into the 400 x 400 view and centred: the width stays 400, the
        // height becomes 400 * 240 / 320 = 300, and the 100 left over puts the top at 50.
        EXPECT_EQ (movie.view.getBounds(), juce::Rectangle<int> (0, 50, 400, 300));
        int width = -1, height = -1;
        movie.view.getMovieNaturalSize (width, height);
        EXPECT_EQ (width, 320);
        EXPECT_EQ (height, 240);
    }

    OnScreenMovie movie ({0, 0, 400, 400});
    ASSERT_TRUE (movie.view.loadMovie (soundOnly, false));
    ASSERT_TRUE (movie.waitUntilReady());
    // Starting from -1 tells a size of 0 that was really written from variables the call left
    // alone.
    int width = -1, height = -1;
    movie.view.getMovieNaturalSize (width, height);
    EXPECT_EQ (width, 0);
    EXPECT_EQ (height, 0);
    // A movie without pictures has no proportions to follow, so the bounds stay as they were set.
    EXPECT_EQ (movie.view.getBounds(), juce::Rectangle<int> (0, 0, 400, 400));
}

TEST (MovieComponent, PlayingTellsPlayingAndPositionsThatFollowThePictures)
{
    OnScreenMovie movie;
    ASSERT_TRUE (movie.view.loadMovie (longClip(), false));
    ASSERT_TRUE (movie.waitUntilReady());
    // Drops the notice that told the movie was ready, so the order and gaps measured below come
    // from playing alone.
    movie.recorder.positions.clear();

    movie.view.play();
    EXPECT_TRUE (movie.view.isPlaying());
    ASSERT_FALSE (movie.recorder.states.isEmpty());
    EXPECT_EQ (movie.recorder.states.getLast(), 1);

    // Forty notices give 39 gaps, or about a second of playing at 25 ms each.
    ASSERT_TRUE (waitUntil ([&] { return movie.recorder.positions.size() >= 40; }));
    EXPECT_EQ (movie.recorder.states.getLast(), 1);
    EXPECT_FALSE (movie.recorder.states.contains (0));

    const auto& seen = movie.recorder.positions;
    std::vector<double> gaps;

    for (size_t i = 1; i < seen.size(); ++i)
    {
        EXPECT_GE (seen[i].seconds, seen[i - 1].seconds) << i;
        gaps.push_back (seen[i].atMs - seen[i - 1].atMs);
    }

    // The position is the shown picture's time: within one picture (40 ms) of it, as the next picture may
    // come between the notice and the look at the picture.
    for (const auto& p : seen)
        EXPECT_LE (std::abs (p.seconds - p.pictureTime), 0.04 + 1.0e-9);

    EXPECT_GT (seen.back().seconds, seen.front().seconds + 0.3);
    // The median is used so that a few notices held up by a busy machine do not decide the result.
    // nth_element only partly sorts the gaps, which is enough for the middle one and does no harm,
    // as their order is not needed again.
    std::nth_element (gaps.begin(), gaps.begin() + static_cast<long> (gaps.size() / 2), gaps.end());
    EXPECT_NEAR (gaps[gaps.size() / 2], 25.0, 15.0) << "positions come about every 25 ms";

    movie.view.stop();
    EXPECT_FALSE (movie.view.isPlaying());
    EXPECT_EQ (movie.recorder.states.getLast(), 0);
    // Stopping is not pausing: it also takes the position back to the start.
    EXPECT_EQ (movie.view.getPosition(), 0.0);
}

TEST (MovieComponent, ASeekShowsThePictureAtItsTime)
{
    OnScreenMovie movie;
    ASSERT_TRUE (movie.view.loadMovie (longClip(), false));
    ASSERT_TRUE (movie.waitUntilReady());

    movie.view.setPosition (2.5);
    // The position is the asked time from the moment of the call, while the picture follows once
    // the player has decoded it. The two therefore differ for a while and are checked apart.
    EXPECT_EQ (movie.view.getPosition(), 2.5);
    // Pictures at 25 a second: the one shown at 2.5 s starts at 2.48 s.
    ASSERT_TRUE (waitUntil ([&] { return movie.view.getCurrentPictureTime() > 2.0; }));
    // 2.5 * 25 is 62.5, so picture 62 is on show, and it starts at 62 / 25 = 2.48 s. The position
    // still answers the 2.5 s that were asked for, not the picture's start.
    EXPECT_NEAR (movie.view.getCurrentPictureTime(), 2.48, 0.001);
    EXPECT_EQ (movie.view.getPosition(), 2.5);

    // The one position notice after a seek, while paused.
    EXPECT_TRUE (waitUntil ([&] { return movie.recorder.lastPosition() == 2.5; }));

    movie.view.play();
    ASSERT_TRUE (waitUntil ([&] { return movie.view.getPosition() > 2.7; }));
    // The upper bound shows that playing went on from the place of the seek and did not run far
    // ahead.
    EXPECT_LT (movie.view.getPosition(), 5.0);
    movie.view.stop();
    EXPECT_FALSE (movie.view.isPlaying());
    EXPECT_EQ (movie.view.getPosition(), 0.0);
    EXPECT_EQ (movie.recorder.states.getLast(), 0);
    // The position is 0 as soon as stop() returns, but the first picture has to be decoded again,
    // so it is waited for.
    EXPECT_TRUE (waitUntil ([&] { return movie.view.getCurrentPictureTime() == 0.0; }));
}

TEST (MovieComponent, ShowsThePicturesOfTheClip)
{
    TempDirectory folder;
    const auto clip = folder.file ("red.mov");
    ASSERT_TRUE (makeMovieClip (clip, "red", 1.0));

    OnScreenMovie movie;
    EXPECT_TRUE (isColourNear (centrePixelOf (movie.view), kLimeGreen)); // no movie yet

    ASSERT_TRUE (movie.view.loadMovie (clip, false));
    EXPECT_TRUE (waitUntil ([&] { return movie.view.getCurrentPicture().isValid(); }));
    // A snapshot is taken anew on each try, since a decoded picture may exist before the view
    // paints it.
    EXPECT_TRUE (waitUntil ([&] { return isColourNear (centrePixelOf (movie.view), juce::Colours::red); }))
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
            // The width and the encoder's name make a file name of its own for each of the four
            // cases, for example "426mpeg4.mov", so that none overwrites another in the shared
            // folder.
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
            // The spare room must not show in the layout: at width 426 a row is 1704 bytes with no
            // padding, and the 40 rows come to 68160 bytes. Code that walks the pixels by stride
            // and size thus never meets the extra bytes.
            EXPECT_EQ (pixels.lineStride, width * 4);
            EXPECT_EQ (pixels.size, (size_t)width * 40 * 4);
            // The first and the last pixel are looked at, as a conversion that stopped short or
            // slipped by a row would show at the last one.
            for (const auto& [x, y] : {std::pair{0, 0}, std::pair{width - 1, 39}})
                EXPECT_TRUE (isColourNear (picture.getPixelAt (x, y), juce::Colours::red))
                    << picture.getPixelAt (x, y).toDisplayString (true);
        }
}

TEST (MovieComponent, TheEndStopsAtTheStartUnlessLooping)
{
    TempDirectory folder;
    const auto clip = folder.file ("short.mov");
    ASSERT_TRUE (makeMovieClip (clip, "white", 0.4));

    {
        OnScreenMovie movie;
        ASSERT_TRUE (movie.view.loadMovie (clip, false));
        // Asked for without waiting for the movie to be ready, so the view has to keep the request
        // until the player can act on it.
        movie.view.play();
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
                // A return to the start is a position under 0.1 after one over 0.2 has been seen,
                // for example 0.35 and then 0.02. The highest position is updated after the test,
                // and the flag stays set once it is true, so a later look cannot undo it.
                wentBack = wentBack || (highest > 0.2 && now < 0.1);
                highest = juce::jmax (highest, now);
                return wentBack;
            }));
        EXPECT_TRUE (movie.view.isPlaying());
        EXPECT_FALSE (movie.recorder.states.contains (0));
    }
}

// The notices come from within play() and stop(), which is why the log can be checked right after
// each call without a wait.
TEST (MovieComponent, ListenersAreToldLastToFirstAndOneMayRemoveItself)
{
    struct Ordered : MovieComponent::Listener
    {
        Ordered (juce::StringArray& l, const char* n, bool leaves) : log (l), name (n), leavesOnState (leaves)
        {
        }
        void moviePositionChanged (MovieComponent*, double) override {}
        void moviePlayStateChanged (MovieComponent* view, int) override
        {
            log.add (name);
            // Leaves in the middle of a round of notices. The round must still reach "first",
            // which comes after this listener, and the next round must skip this one.
            if (leavesOnState)
                view->removeListener (this);
        }
        juce::StringArray& log;
        juce::String name;
        bool leavesOnState;
    };

    juce::StringArray log;
    Ordered first (log, "first", false), second (log, "second", true), third (log, "third", false);
    OnScreenMovie movie;
    for (auto* l : {&first, &second, &third})
        movie.view.addListener (l);
    ASSERT_TRUE (movie.view.loadMovie (longClip(), false));
    movie.view.play();
    EXPECT_EQ (log.joinIntoString (","), "third,second,first");
    log.clear();
    movie.view.stop();
    EXPECT_EQ (log.joinIntoString (","), "third,first");
    for (auto* l : {&first, &third})
        movie.view.removeListener (l);
}

TEST (MovieComponent, SourcesItCannotPlayCloseTheMovieAndSayWhy)
{
    TempDirectory folder;
    const auto clip = folder.file ("clip.mp4");
    ASSERT_TRUE (makeTestClip (clip, 1.0, "64x48"));
    juce::MemoryBlock whole;
    ASSERT_TRUE (clip.loadFileAsData (whole));

    const auto truncated = folder.file ("truncated.mp4");
    truncated.replaceWithData (whole.getData(), 600);
    const auto text = folder.file ("notes.mp4");
    text.replaceWithText ("These are notes, not a movie.\n");
    const auto empty = folder.file ("empty.mp4");
    empty.create();
    // A playlist naming the good clip: a file never makes the player open another path or address.
    const auto playlist = folder.file ("list.m3u8");
    playlist.replaceWithText ("#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\n" + clip.getFullPathName() +
                              "\n#EXT-X-ENDLIST\n");

    // A FIFO named like a clip, held open by a writer that sends nothing: a read of it would never end.
    const auto fifo = folder.file ("fifo.mp4");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    // The reader has to be opened first: a non-blocking open for writing fails on a FIFO that
    // nobody reads. Both ends stay open through the cases, so a read of the FIFO finds neither
    // data nor an end.
    const int fifoReader = ::open (fifo.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK);
    const int fifoWriter = ::open (fifo.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE (fifoWriter, 0);

    LoopbackHttpServer server;
    ASSERT_TRUE (server.isRunning());
    const juce::String html ("<html><body>Not here</body></html>");
    server.addFile ("page.mp4", juce::MemoryBlock (html.toRawUTF8(), html.getNumBytesAsUTF8()));

    struct Case
    {
        const char* name;
        juce::File file;
        juce::URL url;
    };
    // Each case gives either a file or an address, and an empty address selects the file. The last
    // one names the good clip, so it can only be refused for its scheme and not for its content.
    const Case cases[] = {
        {"missing file", folder.file ("missing.mp4"), {}},
        {"truncated file", truncated, {}},
        {"text named .mp4", text, {}},
        {"empty file", empty, {}},
        {"playlist", playlist, {}},
        {"FIFO named .mp4", fifo, {}},
        {"404", {}, juce::URL (server.url ("absent.mp4"))},
        {"HTML answer", {}, juce::URL (server.url ("page.mp4"))},
        {"ftp address", {}, juce::URL ("ftp://127.0.0.1/clip.mp4")},
        {"file address", {}, juce::URL (clip)},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ConsoleCapture console;
        OnScreenMovie movie;
        const auto source = c.url.isEmpty() ? c.file.getFullPathName() : c.url.toString (true);
        // Loading answers true even for these sources, because it only starts the opening; the
        // failure shows later, when the view closes the movie by itself.
        EXPECT_TRUE (c.url.isEmpty() ? movie.view.loadMovie (c.file, false)
                                     : movie.view.loadMovie (c.url, false));
        // Asking to play before the failure is known makes sure that the listeners are told 0
        // afterwards and are not left believing that the movie plays.
        movie.view.play();
        ASSERT_TRUE (waitUntil ([&] { return !movie.view.isMovieOpen(); }));
        EXPECT_EQ (movie.recorder.states.getLast(), 0);
        EXPECT_TRUE (movie.recorder.positions.empty());
        EXPECT_FALSE (movie.view.isPlaying());
        EXPECT_EQ (movie.view.getLengthInSeconds(), 0.0);
        // One failure gives one line, with the source at its end, so that a reader of the log can
        // tell which movie it was.
        ASSERT_EQ (console.lines.size(), 1);
        EXPECT_TRUE (console.lines[0].startsWith ("3 ")) << console.lines[0];
        EXPECT_TRUE (console.lines[0].endsWith (source)) << console.lines[0];
        EXPECT_TRUE (isColourNear (centrePixelOf (movie.view), kLimeGreen));
    }

    ::close (fifoWriter);
    ::close (fifoReader);

    // A file damaged after its header plays what it can or fails: never a crash or a hang.
    juce::Random random (96);
    // The first 2000 bytes are kept and the rest is overwritten. The fixed seed gives the same run
    // of random bytes each time, so a failure can be repeated.
    for (size_t i = 2000; i < whole.getSize(); ++i)
        static_cast<char*> (whole.getData())[i] = static_cast<char> (random.nextInt (256));
    const auto damaged = folder.file ("damaged.mp4");
    damaged.replaceWithData (whole.getData(), whole.getSize());
    OnScreenMovie movie;
    movie.view.loadMovie (damaged, false);
    movie.view.play();
    movie.view.setPosition (0.5);
    // Both outcomes are allowed, a movie that closes or one that stops; what counts is that one of
    // them comes before the wait runs out.
    EXPECT_TRUE (waitUntil ([&] { return !movie.view.isMovieOpen() || !movie.view.isPlaying(); }));
    movie.view.closeMovie();
    EXPECT_TRUE (noThreadNamed ("MoviePlayer"));
}

TEST (MovieComponent, AMovieFromTheLoopbackServerPlaysAndSeeksByRanges)
{
    ServedClip served;
    ASSERT_TRUE (served.isServing());
    auto& server = served.server;

    OnScreenMovie movie;
    ASSERT_TRUE (movie.view.loadMovie (served.url(), false));
    EXPECT_EQ (movie.view.getCurrentMovieURL().toString (true), server.url ("clip.mp4"));
    ASSERT_TRUE (movie.waitUntilReady());
    EXPECT_EQ (movie.view.getLengthInSeconds(), 10.0);

    movie.view.play();
    ASSERT_TRUE (waitUntil ([&] { return movie.view.getCurrentPictureTime() > 0.3; }));
    movie.view.setPosition (8.0);
    // A little under 8.0 leaves room for the shown picture to start before the asked time, as
    // pictures last 40 ms.
    ASSERT_TRUE (waitUntil ([&] { return movie.view.getCurrentPictureTime() > 7.9; }));

    bool ranged = false;
    for (const auto& request : server.getRequests())
        ranged = ranged || request.headers.getValue ("Range", {}).startsWith ("bytes=");
    EXPECT_TRUE (ranged) << "the seek asked for the rest of the file from a byte position";
}

TEST (MovieComponent, ABodyThatStallsTellsStalledThenPlayingOnceItFlows)
{
    ServedClip served;
    ASSERT_TRUE (served.isServing());
    auto& server = served.server;
    // A fifth of the body is let through, enough for the movie to get ready and start to play
    // before the data runs out.
    server.setMode (LoopbackHttpServer::Mode::stallBody,
                    static_cast<juce::int64> (served.body.getSize() / 5));

    OnScreenMovie movie;
    ASSERT_TRUE (movie.view.loadMovie (served.url(), false));
    ASSERT_TRUE (movie.waitUntilReady());
    movie.view.play();
    ASSERT_TRUE (waitUntil ([&] { return movie.recorder.states.getLast() == 2; }, std::chrono::seconds (15)));
    const auto stalledAt = movie.view.getPosition();
    // A stalled movie still counts as playing: it waits for data and goes on by itself, with no
    // second play().
    EXPECT_TRUE (movie.view.isPlaying());

    // The mode is changed before the release, so that a request made once the data flows again is
    // answered normally.
    server.setMode (LoopbackHttpServer::Mode::normal);
    server.releaseStall();
    ASSERT_TRUE (waitUntil ([&] { return movie.recorder.states.getLast() == 1; }, std::chrono::seconds (15)));
    EXPECT_TRUE (waitUntil ([&] { return movie.view.getPosition() > stalledAt + 0.5; }));
    EXPECT_EQ (movie.recorder.states.getLast(), 1);
}

TEST (MovieComponent, ClosingOrDestroyingWhileDecodingOrStalledReturnsAtOnceWithNoThreadLeft)
{
    ServedClip served;
    ASSERT_TRUE (served.isServing());
    auto& server = served.server;
    server.setMode (LoopbackHttpServer::Mode::stallBody, 2000); // not even the header comes whole

    for (const bool destroy : {false, true})
    {
        SCOPED_TRACE (destroy ? "destroyed" : "closed");
        {
            auto movie = std::make_unique<OnScreenMovie>();
            ASSERT_TRUE (movie->view.loadMovie (served.url(), false));
            // The close is worth timing only once the server is holding back data, since before
            // that the player might not be waiting at all.
            ASSERT_TRUE (waitUntil ([&] { return server.isStalling(); }));
            const auto started = juce::Time::getMillisecondCounterHiRes();

            if (destroy)
                movie.reset();
            else
                movie->view.closeMovie();

            EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, closeLimitMs());
            // Checked while the server still stalls, so the thread can only have ended because the
            // close broke off its read, not because data arrived.
            EXPECT_TRUE (noThreadNamed ("MoviePlayer")) << "before the server lets the read go on";
        }
        server.releaseStall();
        // The next round waits for isStalling() to become true, and a stall left over from this
        // one would satisfy it too early.
        ASSERT_TRUE (waitUntil ([&] { return !server.isStalling(); }));
    }

    // While decoding a local file as it plays.
    server.setMode (LoopbackHttpServer::Mode::normal);
    auto movie = std::make_unique<OnScreenMovie>();
    ASSERT_TRUE (movie->view.loadMovie (longClip(), false));
    movie->view.play();
    ASSERT_TRUE (waitUntil ([&] { return movie->view.getPosition() > 0.2; }));
    const auto started = juce::Time::getMillisecondCounterHiRes();
    movie.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, closeLimitMs());
    EXPECT_TRUE (noThreadNamed ("MoviePlayer"));
}

TEST (MovieComponent, ClosingAPlayerWhoseThreadIsHeldReturnsInTimeAndTheThreadEndsUnheardAfterIt)
{
    ServedClip served;
    ASSERT_TRUE (served.isServing());
    served.server.setMode (LoopbackHttpServer::Mode::stallBody,
                           static_cast<juce::int64> (served.body.getSize() / 5));

    struct Case
    {
        const char* name;
        bool held; // the thread sits in a call nothing ends (a decoder, a read on a hung mount)
        bool destroy;
    };
    const Case cases[] = {
        {"a read the server stalls, closed", false, false},
        {"a read the server stalls, destroyed", false, true},
        {"held in a call, closed", true, false},
        {"held in a call, destroyed", true, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // These are shared between the test, the closing thread and the player's thread, hence
        // atomic. The lambdas below hold references to them, so the player's thread must be done
        // with them before the round ends.
        std::atomic<bool> closed{false}, holding{false}, letGo{false};
        std::atomic<int> heardAfterClose{0};
        juce::WaitableEvent release;
        auto player = std::make_unique<maquillage::MoviePlayer> (
            [&] (maquillage::MoviePlayer::Event)
            {
                if (closed)
                    ++heardAfterClose;
            });
        player->setPresentationHook (
            [&, held = c.held] (double, double)
            {
                // The exchange answers false only to the first picture, so the thread is held
                // once; later pictures pass straight through after the release.
                if (held && !holding.exchange (true))
                {
                    release.wait (-1);
                    letGo = true; // the thread is done with this case's locals
                }
            });
        player->open (served.url());
        player->play();
        ASSERT_TRUE (waitUntil ([&] { return c.held ? holding.load() : player->isStalled(); },
                                std::chrono::seconds (15)));

        // The close runs in a thread of its own so that one that never returns shows as a failed
        // wait after 20 seconds instead of hanging the test.
        std::thread closer (
            [&]
            {
                if (c.destroy)
                    player.reset();
                else
                    player->close();
                // Set only after the close or the destructor has returned, so an event counted
                // from then on reached a listener that should no longer hear anything.
                closed = true;
            });
        const auto returned = waitUntil ([&] { return closed.load(); }, std::chrono::seconds (20));
        EXPECT_TRUE (returned) << "the close still waits for the player's thread";
        // A held thread stays (with its decoder's threads); one the close ended goes before the server lets
        // its read go on.
        if (c.held && returned)
            EXPECT_GT (threadsNamed ("MoviePlayer"), 0);
        else
            EXPECT_TRUE (noThreadNamed ("MoviePlayer"));

        // Released before the join: if the close was waiting for the held thread after all, this
        // lets it finish, and the join cannot block for good.
        release.signal();
        closer.join();
        // The held thread still uses locals of this round until it sets letGo, so the round may
        // not end before that.
        EXPECT_TRUE (waitUntil ([&] { return letGo.load() || !c.held; }));
        EXPECT_TRUE (waitUntil ([] { return threadsNamed ("MoviePlayer") == 0; }));
        EXPECT_EQ (heardAfterClose.load(), 0);
        served.server.releaseStall();
        ASSERT_TRUE (waitUntil ([&] { return !served.server.isStalling(); }));
    }
}

TEST (MovieComponent, TheControllerStripPlaysPausesAndSeeks)
{
    // The view has the clip's own proportions, so fitting it to the movie leaves the bounds alone.
    OnScreenMovie movie ({0, 0, 320, 240});
    ASSERT_TRUE (movie.view.loadMovie (longClip(), true));
    ASSERT_TRUE (movie.waitUntilReady());
    auto& strip = movie.view.getPlayerView();
    ASSERT_FALSE (strip.getStripArea().isEmpty());

    // Hands a made-up event straight to the strip, with the position in the strip's own
    // coordinates, so no real pointer or window focus is needed. The press alone does the work; no
    // release is sent.
    auto click = [&] (juce::Point<int> at)
    {
        const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), at.toFloat(),
                                      juce::ModifierKeys(), juce::MouseInputSource::defaultPressure, 0.0f,
                                      0.0f, 0.0f, 0.0f, &strip, &strip, juce::Time::getCurrentTime(),
                                      at.toFloat(), juce::Time::getCurrentTime(), 1, false);
        strip.mouseDown (event);
    };

    click (strip.getButtonArea().getCentre());
    EXPECT_TRUE (movie.view.isPlaying());
    EXPECT_EQ (movie.recorder.states.getLast(), 1);
    // The same button pauses what it started, so the second click must find the movie playing.
    click (strip.getButtonArea().getCentre());
    EXPECT_FALSE (movie.view.isPlaying());

    // getRight() is already one past the area, so the click goes 4 pixels inside it. That close to
    // the end of the strip the position must come out beyond 9 seconds.
    click ({strip.getStripArea().getRight() - 4, strip.getStripArea().getCentreY()});
    EXPECT_GT (movie.view.getPosition(), 9.0);
}

} // namespace movie_component_test
