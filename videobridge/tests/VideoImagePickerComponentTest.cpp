/*
 * Puts a picker through paths, seeks and saves and judges it by the picture it holds, paints or
 * writes. A path or an accepted request starts the picker's refresh timer, and the new picture is
 * there once that timer has fired, so the tests wait for a counted refresh before they look. The
 * clips carry their frame number in each frame's colour, which turns a pixel back into a position
 * in time.
 */
#include "videobridge/VideoImagePickerComponent.h"

#include "video/tests/support/VideoClips.h"

#include "foundation/tests/support/TestSupport.h"
#include "skin/style/LayoutComponentStyle.h"
#include "skin/tree/LayoutComponent.h"
#include "skin/widgets/LayoutComponentFactory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace video_image_picker_test
{

using testing_support::waitUntil;
using video::VideoImagePickerComponent;

/** A picker that counts the refresh timer's calls and notes when the last one came (ms counter). */
struct CountingPicker : VideoImagePickerComponent
{
    // The base class runs first, so the new picture is already in place when the count goes up; a
    // test that waits on the count may read the picture at once.
    void timerCallback (int timerId) override
    {
        VideoImagePickerComponent::timerCallback (timerId);
        if (timerId == kRefreshTimerId)
        {
            ++refreshes;
            lastRefreshMs = juce::Time::getMillisecondCounter();
        }
    }

    void setPath (const juce::String& path)
    {
        setControlValue ({}, control::ControlValue (control::ControlValue::stringTag, path));
    }

    /** Asks a method and waits for the refresh it starts. */
    bool askAndRefresh (const juce::String& name, const juce::String& argument)
    {
        const auto before = refreshes;
        invokeMethod (name, argument);
        return waitUntil ([&] { return refreshes > before; });
    }

    int refreshes = 0;
    juce::uint32 lastRefreshMs = 0;
};

/** A 64 x 48 clip at 10 fps whose frame n is one colour telling n: red (n mod 10) x 25, green
    ((n / 10) mod 10) x 25, blue (n / 100) x 25. */
bool makeCountingClip (const juce::File& file, double seconds)
{
    // Frame 137, for example, gets red 7 x 25 = 175, green 3 x 25 = 75 and blue 25. The backslash
    // keeps a comma inside mod() from ending the filter. -qp 0 makes libx264 lossless, so it is
    // the conversion to yuv420p that shifts the colours a little. There are no B-frames, and a key
    // frame comes at least every 10 frames, which is one second.
    return video_testing::runFfmpeg (
        {"-f", "lavfi", "-i", "color=c=black:s=64x48:r=10:d=" + juce::String (seconds), "-vf",
         "format=rgb24,geq=r='mod(N\\,10)*25':g='mod(floor(N/10)\\,10)*25':b='floor(N/100)*25'", "-c:v",
         "libx264", "-bf", "0", "-g", "10", "-qp", "0", "-pix_fmt", "yuv420p", file.getFullPathName()});
}

/** The frame number a picture of a counting clip shows, -1 for none. */
int countingFrameOf (const juce::Image& image)
{
    if (!image.isValid())
        return -1;
    const auto colour = image.getPixelAt (0, 0);
    // Adding 12 before the division rounds to the nearest step of 25, so a channel may be off by
    // 12 either way: 163 to 187 all give 7, while 188 gives 8.
    const auto units = [] (juce::uint8 v) { return (static_cast<int> (v) + 12) / 25; };
    return units (colour.getBlue()) * 100 + units (colour.getGreen()) * 10 + units (colour.getRed());
}

/** A picker on a counting clip of the length in a folder of its own. */
struct PickerOnClip
{
    explicit PickerOnClip (double seconds) : made (makeCountingClip (clip, seconds))
    {
        picker.setPath (clip.getFullPathName());
    }

    // The order of these members matters: the folder must exist before clip is named in it, and
    // the clip is written before the constructor body hands its path over. Destruction runs
    // backwards, so the picker is gone before its folder.
    testing_support::TempDirectory folder;
    juce::File clip = folder.file ("count.mp4");
    bool made;
    CountingPicker picker;
};

/** A one-colour PNG picture of the size. */
juce::File writePicturePng (const juce::File& file, int width, int height, juce::Colour colour)
{
    juce::Image picture (juce::Image::ARGB, width, height, true);
    picture.clear (picture.getBounds(), colour);
    // JUCE's file stream appends to a file that exists, so the caller passes a new name. The
    // stream closes on return, before the caller opens the file.
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (picture, out);
    return file;
}

/** A folder's file names. */
juce::StringArray fileNamesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
        names.add (f.getFileName());
    names.sort (false);
    return names;
}

/** Lets writes of this process grow no file past `bytes` while it lives (writes beyond come back short or
    fail, as on a full disk). */
struct ScopedFileSizeLimit
{
    explicit ScopedFileSizeLimit (rlim_t bytes)
    {
        // The limit holds for the whole process, so the object should live no longer than the
        // write under test.
        getrlimit (RLIMIT_FSIZE, &previous);
        // Going past the limit raises SIGXFSZ, which ends the process by default. Ignored, it
        // leaves the write to fail with an error that the code under test can handle.
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        auto limited = previous;
        // Only the soft limit goes down; the hard one stays, since an ordinary process could not
        // raise it again in the destructor.
        limited.rlim_cur = bytes;
        setrlimit (RLIMIT_FSIZE, &limited);
    }

    ~ScopedFileSizeLimit()
    {
        // The limit is lifted before the handler comes back, so there is no moment when the low
        // limit could kill the process.
        setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

    rlimit previous{};
    void (*previousHandler) (int) = nullptr;
};

TEST (VideoImagePickerComponent, APathAloneShowsNothingUntilAPositionIsAskedAndOtherKindsAreIgnored)
{
    PickerOnClip rig (20.0);
    ASSERT_TRUE (rig.made);
    auto& picker = rig.picker;
    const auto& clip = rig.clip;
    EXPECT_EQ (picker.getFilePath(), clip.getFullPathName());
    // This refresh is the path's own. It runs without a position, which is why no picture follows
    // it.
    ASSERT_TRUE (waitUntil ([&] { return picker.refreshes == 1; }));
    EXPECT_FALSE (picker.getImage().isValid());

    picker.setControlValue ({}, control::ControlValue (control::ControlValue::normalTag, 0.5));
    EXPECT_EQ (picker.getFilePath(), clip.getFullPathName());
    EXPECT_FALSE (picker.isTimerRunning (VideoImagePickerComponent::kRefreshTimerId));

    ASSERT_TRUE (picker.askAndRefresh ("seek", "3000"));
    EXPECT_NEAR (countingFrameOf (picker.getImage()), 30, 1);
    EXPECT_EQ (picker.getControlValue().getKind(), control::ControlValue::Kind::none);

    // Unknown names change nothing; a number that is none reads as JUCE reads it (0).
    picker.invokeMethod ("jump", "5000");
    EXPECT_FALSE (picker.isTimerRunning (VideoImagePickerComponent::kRefreshTimerId));
    ASSERT_TRUE (picker.askAndRefresh ("seek", "soon"));
    EXPECT_EQ (picker.getSeekPosition(), 0.0);
    EXPECT_EQ (countingFrameOf (picker.getImage()), 0);
}

TEST (VideoImagePickerComponent, APositionWinsOverAShareUntilTheNextShare)
{
    PickerOnClip rig (20.0);
    ASSERT_TRUE (rig.made);
    auto& picker = rig.picker;

    ASSERT_TRUE (picker.askAndRefresh ("seekNormal", "0.5"));
    EXPECT_NEAR (countingFrameOf (picker.getImage()), 100, 1); // 10,000 ms of 20,000
    ASSERT_TRUE (picker.askAndRefresh ("seek", "5000"));
    // -1 marks a request that is not set: each kind of request clears the other, so at most one of
    // them decides the frame. Here 5000 ms gives frame 50, and the share of 0.5 no longer counts.
    EXPECT_EQ (picker.getSeekNormal(), -1.0);
    EXPECT_NEAR (countingFrameOf (picker.getImage()), 50, 1);
    ASSERT_TRUE (picker.askAndRefresh ("seekNormal", "0.5"));
    EXPECT_EQ (picker.getSeekPosition(), -1.0);
    EXPECT_NEAR (countingFrameOf (picker.getImage()), 100, 1);
}

TEST (VideoImagePickerComponent, TenSeeksTenMillisecondsApartMakeOneRefreshFiftyMillisecondsAfterTheLast)
{
    PickerOnClip rig (4.0);
    ASSERT_TRUE (rig.made);
    auto& picker = rig.picker;
    ASSERT_TRUE (waitUntil ([&] { return picker.refreshes == 1; })); // the path's own, with no position
    picker.refreshes = 0;

    // The seeks come from a timer of their own: a busy message thread delays both timers alike, and the
    // earlier-due seek still runs first.
    struct Seeker : juce::Timer
    {
        explicit Seeker (CountingPicker& p) : picker (p) {}

        void timerCallback() override
        {
            // Looked at before each seek, so the tenth call still sees whether a refresh got in
            // between the earlier ones.
            refreshesBeforeLast = juce::jmax (refreshesBeforeLast, picker.refreshes);
            picker.invokeMethod ("seek", juce::String (1000 + 100 * sent));
            lastSeekMs = juce::Time::getMillisecondCounter();
            if (++sent == 10)
                stopTimer();
        }

        CountingPicker& picker;
        int sent = 0, refreshesBeforeLast = 0;
        juce::uint32 lastSeekMs = 0;
    } seeker (picker);

    seeker.startTimer (10);
    ASSERT_TRUE (waitUntil ([&] { return seeker.sent == 10 && picker.refreshes == 1; }));
    EXPECT_EQ (seeker.refreshesBeforeLast, 0);
    EXPECT_GE (picker.lastRefreshMs - seeker.lastSeekMs, 49u); // the timer counts whole milliseconds
    EXPECT_FALSE (picker.isTimerRunning (VideoImagePickerComponent::kRefreshTimerId));
    EXPECT_NEAR (countingFrameOf (picker.getImage()), 19, 1); // the last seek's 1900 ms
}

TEST (VideoImagePickerComponent, LiveMissingAndRelativePathsClearTheFileAndLaterSeeksDoNothing)
{
    testing_support::TempDirectory folder;
    const auto picture = writePicturePng (folder.file ("still.png"), 32, 24, juce::Colours::red);

    // The last three are a file that does not exist, the bare name of one that does, and a folder:
    // a path must be absolute and lead to an existing file.
    for (const auto& path :
         juce::StringArray{"device://0", "frameshare://1", folder.file ("none.mp4").getFullPathName(),
                           juce::String ("still.png"), folder.getFolder().getFullPathName()})
    {
        SCOPED_TRACE (path);
        CountingPicker picker;
        picker.setPath (picture.getFullPathName());
        ASSERT_TRUE (picker.askAndRefresh ("seek", "0"));
        // A juce::Image copy shares its pixels, and == asks whether two images share them. A new
        // extraction, even of the same picture, would therefore compare unequal below.
        const auto shown = picker.getImage();
        ASSERT_TRUE (shown.isValid());

        picker.setPath (path);
        EXPECT_TRUE (picker.getFilePath().isEmpty());
        ASSERT_TRUE (picker.askAndRefresh ("seek", "1000"));
        EXPECT_TRUE (picker.getImage() == shown); // the same picture object: nothing was extracted
    }
}

TEST (VideoImagePickerComponent, SaveWritesOnlyAShownPictureAndAFailedWriteKeepsTheOldFile)
{
    testing_support::TempDirectory folder;
    const auto picture = writePicturePng (folder.file ("still.png"), 64, 48, juce::Colours::blue);
    const auto target = folder.file ("artwork.png");
    const juce::String oldBytes = "the picture saved before";
    ASSERT_TRUE (target.replaceWithText (oldBytes));

    CountingPicker picker;
    picker.invokeMethod ("save", target.getFullPathName());
    EXPECT_FALSE (picker.savePicture (target.getFullPathName()));
    EXPECT_EQ (target.loadFileAsString(), oldBytes);
    EXPECT_EQ (fileNamesIn (folder.getFolder()), juce::StringArray ({"artwork.png", "still.png"}));

    picker.setPath (picture.getFullPathName());
    ASSERT_TRUE (picker.askAndRefresh ("seek", "0"));
    ASSERT_TRUE (picker.getImage().isValid());
    // Now a picture is shown, so the refusal comes from the path: an empty one and a relative one
    // are both turned down.
    EXPECT_FALSE (picker.savePicture ({}));
    EXPECT_FALSE (picker.savePicture ("artwork.png"));

    {
        // Room for a few bytes only, as on a full disk.
        ScopedFileSizeLimit limit (16);
        // A PNG's signature and header chunk alone take 33 bytes, so 16 cannot hold a whole
        // picture and the write has to fail partway.
        EXPECT_FALSE (picker.savePicture (target.getFullPathName()));
    }
    // The old bytes survive only if the new picture does not go straight into the target; the
    // folder list then shows that no partial file stays behind.
    EXPECT_EQ (target.loadFileAsString(), oldBytes);
    EXPECT_EQ (fileNamesIn (folder.getFolder()), juce::StringArray ({"artwork.png", "still.png"}));

    picker.invokeMethod ("save", target.getFullPathName());
    const auto saved = juce::ImageFileFormat::loadFrom (target);
    ASSERT_TRUE (saved.isValid());
    EXPECT_EQ (saved.getBounds(), juce::Rectangle<int> (64, 48));
    EXPECT_EQ (saved.getPixelAt (10, 10), juce::Colours::blue);
    EXPECT_EQ (fileNamesIn (folder.getFolder()), juce::StringArray ({"artwork.png", "still.png"}));
}

TEST (VideoImagePickerComponent, PaintFillsBlackAndFitsThePictureInTheMiddle)
{
    testing_support::TempDirectory folder;
    const auto picture = writePicturePng (folder.file ("still.png"), 64, 48, juce::Colours::red);

    CountingPicker picker;
    picker.setBounds (0, 0, 200, 100);
    const auto black = picker.createComponentSnapshot (picker.getLocalBounds());
    EXPECT_EQ (black.getPixelAt (100, 50), juce::Colours::black);
    // An opaque component promises JUCE to cover all its pixels, so the black fill cannot be
    // dropped while this holds.
    EXPECT_TRUE (picker.isOpaque());

    picker.setPath (picture.getFullPathName());
    ASSERT_TRUE (picker.askAndRefresh ("seek", "0"));
    // The width would allow 200 / 64 = 3.125 times, the height only 100 / 48, about 2.08. The
    // smaller one wins, so the picture fills the height and black bars stay left and right.
    const auto shown = picker.createComponentSnapshot (picker.getLocalBounds());

    // 64 x 48 scaled by 100 / 48 is about 133 wide, from x = 33 to 167.
    for (const auto& [x, y, colour] :
         std::vector<std::tuple<int, int, juce::Colour>>{{5, 50, juce::Colours::black},
                                                         {30, 50, juce::Colours::black},
                                                         {37, 50, juce::Colours::red},
                                                         {100, 1, juce::Colours::red},
                                                         {100, 98, juce::Colours::red},
                                                         {163, 50, juce::Colours::red},
                                                         {171, 50, juce::Colours::black},
                                                         {195, 50, juce::Colours::black}})
    {
        SCOPED_TRACE (juce::String (x) + ", " + juce::String (y));
        // The points keep three pixels or more from the picture's side edges, where scaling may
        // blend red with black.
        EXPECT_EQ (shown.getPixelAt (x, y), colour);
    }
}

TEST (VideoImagePickerComponent, TheFactoryMakesPickersByTheTypeName)
{
    maquillage::LayoutComponentFactory factory;
    juce::String type (VideoImagePickerComponent::kTypeName);
    EXPECT_EQ (factory.createComponent (type, "picker", {}, {}, nullptr, nullptr, nullptr), nullptr);

    VideoImagePickerComponent::registerType (factory);
    const auto first = factory.createComponent (type, "picker", {}, {}, nullptr, nullptr, nullptr);
    const auto second = factory.createComponent (type, "picker", {}, {}, nullptr, nullptr, nullptr);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    ASSERT_NE (first->getBehaviour(), nullptr);
    // Spelled out here instead of using kTypeName, so that a changed constant is noticed.
    EXPECT_EQ (first->getBehaviour()->getTypeName(), "videoImagePickerComponent");
    EXPECT_NE (dynamic_cast<VideoImagePickerComponent*> (first->getComponent()), nullptr);
    EXPECT_NE (first->getComponent(), second->getComponent());
}

} // namespace video_image_picker_test
