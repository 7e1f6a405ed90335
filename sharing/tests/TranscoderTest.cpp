#include "packs/ExportConverter.h"
#include "sharing/Manager.h"
#include "sharing/MuxerHvVideo.h"
#include "sharing/RecordSharingService.h"
#include "sharing/tests/support/MediaTools.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace sharing_transcoder_test
{

using namespace sharing_media_tools;

/** The samples a reader of the file has, its rate, and its sound's pitch from its zero crossings. */
struct Sound
{
    juce::int64 samples = 0;
    double rate = 0.0, pitch = 0.0;
};

Sound readSound (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
        return {};
    juce::AudioBuffer<float> buffer (1, (int)reader->lengthInSamples);
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, false);
    int crossings = 0;
    for (int i = 1; i < buffer.getNumSamples(); ++i)
        crossings += (buffer.getSample (0, i - 1) < 0.0f) != (buffer.getSample (0, i) < 0.0f) ? 1 : 0;
    const auto seconds = (double)reader->lengthInSamples / reader->sampleRate;
    return {reader->lengthInSamples, reader->sampleRate, crossings / 2.0 / seconds};
}

// Which names the manager converts between, and that a destination its video format does not take by
// its letter case gets no job (made from a WAV take).
TEST (TranscoderTest, NamesTheManagerConvertsBetween)
{
    testing_support::TempDirectory folder;
    const auto take = folder.file ("take.wav");
    ASSERT_TRUE (makeSine (take, 22050, 2000));
    struct Case
    {
        const char* source;
        const char* destination;
        bool converts, job;
    };
    const Case cases[] = {{"take.WAV", "take.webm", true, true},
                          {"take.txt", "take.wav", false, true},
                          {"take.wav", "take.WEBM", true, false},
                          {"take.wav", "take.ogg", true, true}};
    auto& manager = transcode::Manager::getInstance();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.source + juce::String (" to ") + c.destination);
        EXPECT_EQ (c.converts, manager.canTranscode (c.source, c.destination));
        EXPECT_EQ (c.job, manager.createTranscoder (take, folder.file (c.destination), 10, {}) != nullptr);
    }
}

// 20,000 samples go as 8192, 8192 and 3616, the callback hearing of the first two blocks; a callback
// refusing at once fails the job, which leaves no destination and nothing of its own beside it.
TEST (TranscoderTest, BlocksAndTheCallbackThatStopsThem)
{
    struct Case
    {
        const char* name;
        bool refuse;
        std::vector<juce::int64> heard;
        juce::int64 written;
        bool finished;
    };
    const Case cases[] = {{"goes on", false, {8192, 16384}, 20000, true},
                          {"refuses at once", true, {8192}, 0, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        testing_support::TempDirectory folder;
        const auto source = folder.file ("take.wav");
        const auto destination = folder.file ("out.wav");
        ASSERT_TRUE (makeSine (source, 22050, 20000));
        struct Heard
        {
            bool refuse;
            std::vector<juce::int64> done;
        } heard{c.refuse, {}};
        auto job = transcode::Manager::getInstance().createTranscoder (source, destination, 10, {});
        ASSERT_NE (nullptr, job);
        const bool finished = job->run (
            [] (void* data, juce::int64 done, juce::int64 total)
            {
                auto& h = *static_cast<Heard*> (data);
                h.done.push_back (done);
                return total == 20000 && !h.refuse;
            },
            &heard);
        job.reset();
        EXPECT_EQ (c.finished, finished);
        EXPECT_EQ (c.heard, heard.done);
        EXPECT_EQ (c.written, readSound (destination).samples);
        EXPECT_EQ (juce::String (c.finished ? "out.wav take.wav" : "take.wav"), namesIn (folder.getFolder()));
    }
}

// A job that stops or fails leaves the destination as it was, absent or holding its old bytes, and makes
// no video: a 60 s take with 60 slides stopped at its first block encodes no frame, one stopped during its
// encode ends between two frames; a source that cannot be read replaces nothing.
TEST (TranscoderTest, AStoppedOrFailedJobLeavesTheDestinationAsItWas)
{
    testing_support::TempDirectory folder;
    const auto take = folder.file ("take.wav");
    ASSERT_TRUE (makeSine (take, 44100, 44100 * 60));
    const auto garbage = folder.file ("garbage.wav");
    ASSERT_TRUE (garbage.replaceWithText ("RIFF, and nothing a sound holds"));
    std::vector<transcode::Slide> slides (60);
    for (size_t i = 0; i < slides.size(); ++i)
    {
        slides[i].startMs = (int)i * 1000;
        slides[i].text1 = "slide " + juce::String ((int)i);
    }

    struct Case
    {
        const char* name;
        const juce::File& source;
        const char* destination;
        int stopAtFrame; // the video frames allowed before the stop; -1: the first block stops the copy
        bool oldBytes;
    };
    const Case cases[]{
        {"video stopped at the first block", take, "take.webm", -1, false},
        {"video stopped at the first block, over an old movie", take, "take.webm", -1, true},
        {"video stopped during its encode", take, "take.webm", 3, true},
        {"sound stopped at the first block, over an old file", take, "take.ogg", -1, true},
        {"unreadable source, over an old file", garbage, "take.ogg", 0, true},
        {"unreadable source, over an old movie", garbage, "take.webm", 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto destination = folder.file (c.destination);
        destination.deleteFile();
        if (c.oldBytes)
        {
            ASSERT_TRUE (destination.replaceWithText ("OLD"));
        }
        const auto namesBefore = namesIn (folder.getFolder());

        auto job = transcode::Manager::getInstance().createTranscoder (c.source, destination, 10, slides);
        ASSERT_NE (nullptr, job);
        struct Stop
        {
            int allowedFrames, framesAsked = 0;
        } stop{c.stopAtFrame};
        const bool made = job->run (
            [] (void* data, juce::int64 done, juce::int64 total)
            {
                auto& s = *static_cast<Stop*> (data);
                // The copy's blocks come with done < total, the video's frames with done == total.
                if (done < total)
                    return s.allowedFrames >= 0;
                return s.framesAsked++ < s.allowedFrames;
            },
            &stop);
        EXPECT_FALSE (made);
        if (const auto* video = job->getVideoFormat())
        {
            EXPECT_EQ (juce::jmax (0, c.source == take ? c.stopAtFrame : 0), video->getFramesEncoded());
        }
        job.reset();
        EXPECT_EQ (juce::String (c.oldBytes ? "OLD" : ""),
                   destination.existsAsFile() ? destination.loadFileAsString() : "");
        EXPECT_EQ (c.oldBytes, destination.existsAsFile());
        EXPECT_EQ (namesBefore, namesIn (folder.getFolder())) << "nothing left beside it";
    }
}

// A rate the output format lacks is resampled to the one chosen, so the sound keeps its pitch and length;
// a rate it has is kept sample for sample.
TEST (TranscoderTest, ARateTheFormatLacksIsResampled)
{
    struct Case
    {
        const char* destination;
        int sourceRate;
        double rate;
    };
    const Case cases[] = {{"take.aiff", 16000, 192000.0},
                          {"take.aiff", 22050, 22050.0},
                          {"take.ogg", 16000, 16000.0},
                          {"take.wav", 20000, 384000.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.destination + juce::String (" from ") + juce::String (c.sourceRate));
        testing_support::TempDirectory folder;
        const auto source = folder.file ("source.wav");
        const auto destination = folder.file (c.destination);
        ASSERT_TRUE (makeSine (source, c.sourceRate, c.sourceRate));
        auto job = transcode::Manager::getInstance().createTranscoder (source, destination, 10, {});
        ASSERT_NE (nullptr, job);
        EXPECT_TRUE (job->run (nullptr, nullptr));
        job.reset();
        const auto sound = readSound (destination);
        EXPECT_EQ (c.rate, sound.rate);
        EXPECT_NEAR (c.rate, (double)sound.samples, c.rate * 0.002);
        EXPECT_NEAR (440.0, sound.pitch, 4.0);
    }
}

// A take cut short in its sound data fails the job and leaves no destination, to a sound file or a video;
// the whole take converts.
TEST (TranscoderTest, ATruncatedTakeFailsAndLeavesNothing)
{
    struct Case
    {
        const char* source;
        const char* destination;
        bool truncated;
    };
    const Case cases[] = {{"take.wav", "take.ogg", true},
                          {"take.aiff", "take.wav", true},
                          {"take.wav", "take.webm", true},
                          {"take.wav", "take.ogg", false},
                          {"take.aiff", "take.wav", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.source + juce::String (" to ") + c.destination + (c.truncated ? " truncated" : ""));
        testing_support::TempDirectory folder;
        const auto source = folder.file (c.source);
        const auto destination = folder.file (c.destination);
        ASSERT_TRUE (makeSine (source, 22050, 20000));
        if (c.truncated)
        {
            juce::MemoryBlock whole;
            source.loadFileAsData (whole);
            source.replaceWithData (whole.getData(), whole.getSize() * 2 / 3);
        }
        const auto namesBefore = namesIn (folder.getFolder());
        auto job = transcode::Manager::getInstance().createTranscoder (source, destination, 10, {});
        ASSERT_NE (nullptr, job);
        EXPECT_EQ (!c.truncated, job->run (nullptr, nullptr));
        job.reset();
        if (c.truncated)
            EXPECT_EQ (namesBefore, namesIn (folder.getFolder()));
        else
            EXPECT_TRUE (destination.existsAsFile());
    }
}

// Ogg Vorbis is written at its middle quality option, "160 kbps" (its nominal rate for stereo).
TEST (TranscoderTest, OggVorbisAtItsMiddleOption)
{
    testing_support::TempDirectory folder;
    const auto source = folder.file ("take.wav");
    const auto destination = folder.file ("take.ogg");
    ASSERT_TRUE (makeSine (source, 44100, 44100, 2));
    auto job = transcode::Manager::getInstance().createTranscoder (source, destination, 10, {});
    ASSERT_NE (nullptr, job);
    ASSERT_TRUE (job->run (nullptr, nullptr));
    job.reset();
    EXPECT_EQ ("vorbis,160000",
               probe ({"-show_entries", "stream=codec_name,bit_rate"}, destination.getFullPathName())
                   .joinIntoString (" "));
}

// Two video jobs made one after the other each keep their own slides, as uploads to two services run at
// once.
TEST (TranscoderTest, EachVideoJobKeepsItsOwnSlides)
{
    testing_support::TempDirectory folder;
    const auto source = folder.file ("take.wav");
    ASSERT_TRUE (makeSine (source, 44100, 22050));
    juce::Image picture (juce::Image::RGB, 160, 90, true);
    std::vector<transcode::Slide> twoSlides (2);
    twoSlides[1].startMs = 200;
    twoSlides[0].picture = twoSlides[1].picture = picture;

    auto& manager = transcode::Manager::getInstance();
    auto withSlides = manager.createTranscoder (source, folder.file ("slides.webm"), 1, twoSlides);
    auto without = manager.createTranscoder (source, folder.file ("plain.webm"), 1, {});
    ASSERT_NE (nullptr, withSlides);
    ASSERT_NE (nullptr, without);
    EXPECT_TRUE (withSlides->run (nullptr, nullptr));
    EXPECT_TRUE (without->run (nullptr, nullptr));

    const auto frames = [&] (const char* name)
    {
        return probe ({"-select_streams", "v:0", "-show_entries", "frame=pts"},
                      folder.file (name).getFullPathName())
            .size();
    };
    EXPECT_EQ (6, frames ("slides.webm")); // two black, two slides, black, the end card
    EXPECT_EQ (4, frames ("plain.webm"));
    EXPECT_EQ ("plain.webm slides.webm take.wav", namesIn (folder.getFolder()));
}

// A video job whose movie cannot be made fails, and leaves nothing behind: not the sound it encoded first,
// nor a picture track.
TEST (TranscoderTest, AVideoThatCannotBeMadeFailsTheJob)
{
    enum class Bad
    {
        unreadableSound,
        missingFolder,
        soundWithoutSamples
    };
    for (const auto bad : {Bad::unreadableSound, Bad::missingFolder, Bad::soundWithoutSamples})
    {
        SCOPED_TRACE ((int)bad);
        testing_support::TempDirectory folder;
        const auto source = folder.file ("take.wav");
        if (bad == Bad::unreadableSound)
            source.replaceWithText ("RIFF, and nothing a sound holds");
        else
            ASSERT_TRUE (makeSine (source, 44100, bad == Bad::soundWithoutSamples ? 1 : 22050));
        const auto destination =
            bad == Bad::missingFolder ? folder.file ("gone/take.webm") : folder.file ("take.webm");
        // The job writes its sound aside in the temporary folder; other processes on the machine make and
        // remove files of the same name there at any moment, so the job gets a temporary folder of its own.
        testing_support::TempDirectory temporaryFolder;
        testing_support::ScopedEnvironmentVariable ownTemporaries (
            "TMPDIR", temporaryFolder.getFolder().getFullPathName());

        auto job = transcode::Manager::getInstance().createTranscoder (source, destination, 2, {});
        const bool made = job != nullptr && job->run (nullptr, nullptr);
        job.reset();

        if (bad == Bad::soundWithoutSamples)
        {
            // A sound of one sample still gets a movie: the black frames and the end card.
            EXPECT_TRUE (made);
            EXPECT_EQ ("take.wav take.webm", namesIn (folder.getFolder()));
            continue;
        }
        EXPECT_FALSE (made);
        EXPECT_EQ ("take.wav", namesIn (folder.getFolder()));
        EXPECT_EQ (0,
                   temporaryFolder.getFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories));
    }
}

// The pack export converts through the transcoding manager once the sharing layer is installed: the
// target written whole, or left as it was.
TEST (TranscoderTest, PackExportConvertsThroughTheManager)
{
    testing_support::TempDirectory folder;
    const auto source = folder.file ("item.wav");
    const auto broken = folder.file ("broken.wav");
    ASSERT_TRUE (makeSine (source, 16000, 16000));
    broken.replaceWithText ("RIFF, and nothing a sound holds");
    const auto target = folder.file ("item.ogg");
    const auto kept = folder.file ("kept.flac");
    kept.replaceWithText ("the export before");

    remote_media::RecordSharingService::install();
    const bool converted = torvane_engine::ExportConverter::convert (source, target);
    const bool brokenConverted = torvane_engine::ExportConverter::convert (broken, kept);
    remote_media::RecordSharingService::uninstall();

    EXPECT_TRUE (converted);
    // The Ogg writer takes 16,000 Hz, so nothing is resampled.
    const auto sound = readSound (target);
    EXPECT_EQ (16000.0, sound.rate);
    EXPECT_EQ (16000, sound.samples);
    EXPECT_FALSE (brokenConverted);
    EXPECT_EQ ("the export before", kept.loadFileAsString());
    EXPECT_EQ ("broken.wav item.ogg item.wav kept.flac", namesIn (folder.getFolder()));
}

} // namespace sharing_transcoder_test
