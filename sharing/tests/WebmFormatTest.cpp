#include "sharing/Manager.h"
#include "sharing/MuxerHvVideo.h"
#include "sharing/VideoEncoderHvVideo.h"
#include "sharing/WebmFormat.h"
#include "sharing/tests/support/MediaTools.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace sharing_webm_test
{

using namespace sharing_media_tools;

/** One decoded picture of a movie: its time in milliseconds and its mean luma (16 is black). */
struct Frame
{
    juce::int64 ms = 0;
    double luma = 0.0;
};

std::vector<Frame> framesOf (const juce::File& movie)
{
    const auto path = movie.getFullPathName().replace ("\\", "\\\\").replace (":", "\\:");
    std::vector<Frame> frames;
    for (const auto& line : probe ({"-i", "movie=" + path + ",signalstats", "-show_entries",
                                    "frame=pts_time:frame_tags=lavfi.signalstats.YAVG"},
                                   {}, true))
    {
        juce::StringArray fields;
        fields.addTokens (line, ",", {});
        if (fields.size() >= 2)
            frames.push_back (
                {juce::roundToInt (fields[0].getDoubleValue() * 1000.0), fields[1].getDoubleValue()});
    }
    return frames;
}

/** A one-second take made into a movie with the slides and the end card's seconds; the sound's length in
    milliseconds as the movie's muxer measures it. */
struct Slideshow
{
    testing_support::TempDirectory folder;
    juce::File movie;
    juce::int64 soundMs = 0;
    bool made = false;
};

std::unique_ptr<Slideshow> makeSlideshow (const std::vector<transcode::Slide>& slides, int endCardSeconds)
{
    auto show = std::make_unique<Slideshow>();
    const auto take = show->folder.file ("take.wav");
    const auto sound = show->folder.file ("sound.ogg");
    show->movie = show->folder.file ("take.webm");
    if (!makeSine (take, 44100, 44100))
        return show;
    auto& manager = transcode::Manager::getInstance();
    // The same Ogg Vorbis the video job writes first, to learn the length it measures.
    if (auto measure = manager.createTranscoder (take, sound, 10, {});
        measure == nullptr || !measure->run (nullptr, nullptr))
        return show;
    show->soundMs = transcode::MuxerHvVideo (sound, show->movie).getAudioDurationMs();
    sound.deleteFile();
    auto job = manager.createTranscoder (take, show->movie, endCardSeconds, slides);
    show->made = job != nullptr && job->run (nullptr, nullptr);
    return show;
}

// The frames of a slideshow: two black ones, each slide stamped with the next one's start, black after
// the sound and an end card for every second of it; the first end card 1 ms after the black before it.
TEST (WebmFormatTest, FramesAndTheirTimes)
{
    juce::Image white (juce::Image::RGB, 160, 90, true);
    white.clear (white.getBounds(), juce::Colours::white);
    struct Case
    {
        const char* name;
        int slides, endCardSeconds;
        bool nullPicture;
    };
    const Case cases[] = {{"no slides", 0, 3, false},
                          {"no end card", 0, 0, false},
                          {"two slides", 2, 1, false},
                          {"a slide without a picture", 1, 1, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<transcode::Slide> slides ((size_t)c.slides);
        for (int i = 0; i < c.slides; ++i)
        {
            slides[(size_t)i].startMs = 300 * i;
            slides[(size_t)i].picture = c.nullPicture ? juce::Image() : white;
        }
        const auto show = makeSlideshow (slides, c.endCardSeconds);
        ASSERT_TRUE (show->made);
        const auto d = show->soundMs;
        EXPECT_NEAR (1000.0, (double)d, 30.0);

        std::vector<juce::int64> times{0, 40};
        for (int i = 0; i < c.slides; ++i)
            times.push_back ((i + 1 < c.slides ? slides[(size_t)i + 1].startMs : d) + 40);
        times.push_back (d + 80);
        for (int k = 0; k < c.endCardSeconds; ++k)
            times.push_back (d + 80 + 1000 * k + (k == 0 ? 1 : 0));

        const auto frames = framesOf (show->movie);
        std::vector<juce::int64> seen;
        for (const auto& frame : frames)
            seen.push_back (frame.ms);
        EXPECT_EQ (times, seen);
        ASSERT_EQ (times.size(), frames.size());
        const auto isBlack = [] (const Frame& f) { return f.luma < 20.0; };
        EXPECT_TRUE (isBlack (frames[0]) && isBlack (frames[1]));
        EXPECT_TRUE (isBlack (frames[(size_t)c.slides + 2]));
        for (int i = 0; i < c.slides; ++i)
            EXPECT_EQ (c.nullPicture, isBlack (frames[(size_t)i + 2])) << i;
        for (int k = 0; k < c.endCardSeconds; ++k)
            EXPECT_FALSE (isBlack (frames[(size_t)c.slides + 3 + (size_t)k])) << k;
        EXPECT_EQ ("take.wav take.webm", namesIn (show->folder.getFolder()));
    }
}

// The movie is 1920 × 1080 VP9 in 4:2:0 with its sound in Vorbis, and says what made it.
TEST (WebmFormatTest, StreamsAndTags)
{
    const auto show = makeSlideshow ({}, 1);
    ASSERT_TRUE (show->made);
    const auto path = show->movie.getFullPathName();
    EXPECT_EQ (juce::StringArray ("vp9,video,1920,1080,yuv420p", "vorbis,audio"),
               probe ({"-show_entries", "stream=codec_name,codec_type,width,height,pix_fmt"}, path));
    EXPECT_EQ (juce::StringArray ("HalVorn Video"), probe ({"-show_entries", "format_tags=encoder"}, path));
    EXPECT_EQ (juce::StringArray ("HalVorn Video newStream"),
               probe ({"-select_streams", "v:0", "-show_entries", "stream_tags=encoder"}, path));
}

/** The mean brightness (0 to 1) of the frame's pixels inside the area. */
double brightness (const juce::Image& frame, juce::Rectangle<int> area)
{
    double sum = 0.0;
    for (int y = area.getY(); y < area.getBottom(); y += 4)
        for (int x = area.getX(); x < area.getRight(); x += 4)
            sum += frame.getPixelAt (x, y).getBrightness();
    return sum / ((area.getWidth() / 4) * (area.getHeight() / 4));
}

// Without a first caption line the picture takes the whole width; with one, the left third, and the
// caption stands in the rest.
TEST (WebmFormatTest, ThePictureTakesTheWidthOrTheLeftThird)
{
    juce::Image white (juce::Image::RGB, 1600, 900, true);
    white.clear (white.getBounds(), juce::Colours::white);
    struct Case
    {
        const char* text1;
        const char* text2;
        bool pictureRight;
    };
    const Case cases[] = {{"", "", true}, {"", "second line", true}, {"Take one", "", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.text1) + "/" + c.text2);
        juce::Image frame (juce::Image::ARGB, 1920, 1080, true);
        transcode::WebmFormat::drawSlide (frame, white, c.text1, c.text2);
        const auto right = juce::Rectangle<int> (1280, 0, 640, 1080);
        const auto left = juce::Rectangle<int> (0, 0, 640, 1080);
        EXPECT_GT (brightness (frame, left), 0.1);
        const auto rightLight = brightness (frame, right);
        if (c.pictureRight)
        {
            EXPECT_GT (rightLight, 0.7);
        }
        else
        {
            EXPECT_TRUE (rightLight > 0.0 && rightLight < 0.3) << rightLight;
        }
        EXPECT_EQ (juce::Colours::black, frame.getPixelAt (1919, 0));
    }
}

// A size with an odd dimension is encoded one pixel larger in it.
TEST (WebmFormatTest, AnOddSizeGrowsByOnePixel)
{
    struct Case
    {
        int width, height;
        const char* encoded;
    };
    const Case cases[] = {{641, 361, "642,362"}, {640, 360, "640,360"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.encoded);
        testing_support::TempDirectory folder;
        const auto movie = folder.file ("odd.webm");
        juce::Image frame (juce::Image::ARGB, c.width, c.height, true, juce::SoftwareImageType());
        transcode::VideoEncoderHvVideo encoder;
        ASSERT_TRUE (encoder.open (movie.getFullPathName(), c.width, c.height));
        {
            const juce::Image::BitmapData pixels (frame, juce::Image::BitmapData::readOnly);
            EXPECT_TRUE (encoder.encodeFrame (pixels.data, c.width, c.height, 0, 0));
        }
        EXPECT_TRUE (encoder.close());
        EXPECT_FALSE (encoder.close());
        EXPECT_EQ (juce::StringArray (c.encoded),
                   probe ({"-show_entries", "stream=width,height"}, movie.getFullPathName()));
    }
}

} // namespace sharing_webm_test
