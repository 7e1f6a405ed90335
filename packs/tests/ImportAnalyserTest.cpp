/*
 * Checks what ImportAnalyser derives from a file: media type, length, tempo, beats and picture
 * size. A test opens a library folder for one edition, in most cases adds a Session double, writes
 * a file and passes its full path with a reader factory to an analyser. The getters are read after
 * analyse() has run. The extension filters of both editions are tested here too.
 */
#include "packs/ImportAnalyser.h"

#include "packs/ImportFilters.h"
#include "packs/tests/support/PacksTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace import_analyser_test
{

using torvane_engine::ImportAnalyser;
using torvane_engine::ImportFilters;

/** A reader factory that reads only JUCE's basic formats (no pictures, no FFmpeg): files it cannot read
    are files "without a reader". */
std::unique_ptr<torvane_engine::MediaReaderFactory> basicFormatsFactory()
{
    auto factory = std::make_unique<torvane_engine::MediaReaderFactory>();
    // Emptied first, since registering the basic formats adds to the list and would leave the
    // factory's own formats in place.
    factory->getFormatManager().clearFormats();
    factory->getFormatManager().registerBasicFormats();
    return factory;
}

// The filters judge by name alone: none of these files exists. Sound files suit both editions,
// pictures, video and shaders the video edition only, and MIDI the audio edition only.
TEST (ImportFilters, TheMediaFilterOfEachEditionIgnoresCase)
{
    struct Case
    {
        const char* name;
        bool video, audio;
    };
    const std::vector<Case> cases{{"clip.mov", true, false},    {"still.png", true, false},
                                  {"beat.mid", false, true},    {"X.WAV", true, true},
                                  {"shader.glsl", true, false}, {"pad.JSON", false, false},
                                  {"loop.Flac", true, true},    {"notes.txt", false, false}};

    for (const auto& c : cases)
    {
        const juce::File file ("/tmp/" + juce::String (c.name));
        EXPECT_EQ (c.video, ImportFilters::videoEditionMedia().isFileSuitable (file)) << c.name;
        EXPECT_EQ (c.audio, ImportFilters::audioEditionMedia().isFileSuitable (file)) << c.name;
    }

    EXPECT_TRUE (ImportFilters::generator().isFileSuitable (juce::File ("/a/b.GLSL")));
    EXPECT_TRUE (ImportFilters::picture().isFileSuitable (juce::File ("/a/b.Jpeg")));
    EXPECT_TRUE (ImportFilters::sequence().isFileSuitable (juce::File ("/a/b.midi")));
    EXPECT_TRUE (ImportFilters::imageOrGenerator().isFileSuitable (juce::File ("/a/b.gif")));
    EXPECT_FALSE (ImportFilters::imageOrGenerator().isFileSuitable (juce::File ("/a/b.wav")));
}

// Short files are taken as loops whose tempo follows from length and beats; long ones get no
// tempo, and their beats are counted at the pack's tempo.
TEST (ImportAnalyser, AudioFilesGetTheirLengthTempoAndBeats)
{
    library_testing::LibraryFolder edition (false);
    packs_testing::FakeImportSession session;
    torvane_engine::MediaReaderFactory factory;
    testing_support::TempDirectory media;

    struct Case
    {
        const char* name;
        // A packBpm of 0 means the pack gives no tempo; a bpm of 0 means the analyser found none.
        double seconds, packBpm, bpm;
        int beats;
    };
    // At 4 beats, 2 s gives 4 × 60 / 2 = 120 and 2.5 s gives 96. The 0.5 s shot counts as 1 beat
    // without a tempo. A minute holds 90 beats at a pack tempo of 90, and 120 when the pack has
    // none, as 120 is then assumed.
    const std::vector<Case> cases{{"loop", 2.0, 0.0, 120.0, 4},
                                  {"shot", 0.5, 0.0, 0.0, 1},
                                  {"odd", 2.5, 0.0, 96.0, 4},
                                  {"minute at 120", 60.0, 120.0, 0.0, 120},
                                  {"minute without pack", 60.0, 0.0, 0.0, 120},
                                  {"minute at 90", 60.0, 90.0, 0.0, 90}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Set before the analyser is built. The analyser is not handed the session, yet its beats
        // change with this value.
        session.packBpm = c.packBpm;
        const auto file = packs_testing::writeWav (media.file (juce::String (c.name) + ".wav"), c.seconds);
        ImportAnalyser analyser (file.getFullPathName(), &factory);
        EXPECT_TRUE (analyser.analyse());
        EXPECT_TRUE (analyser.isAnalysed());
        EXPECT_EQ (ImportAnalyser::kAudio, analyser.getMediaType());
        EXPECT_NEAR (c.seconds, analyser.getDuration(), 1.0e-9);
        EXPECT_NEAR (c.bpm, analyser.getBpm(), 1.0e-9);
        EXPECT_EQ (c.beats, analyser.getBeats());
        EXPECT_FALSE (analyser.isSilent());
        EXPECT_EQ (0, analyser.getVideoWidth());
    }
}

// With a factory limited to basic sound formats, pictures and shaders must still be recognised,
// while a sound file goes through its reader as usual.
TEST (ImportAnalyser, PicturesAndShadersWithoutAReaderInTheVideoEdition)
{
    library_testing::LibraryFolder edition (true);
    packs_testing::FakeImportSession session;
    session.videoEdition = true;
    const auto factory = basicFormatsFactory();
    testing_support::TempDirectory media;

    const auto picture = packs_testing::writePng (media.file ("still.png"));
    ImportAnalyser still (picture.getFullPathName(), factory.get());
    EXPECT_TRUE (still.analyse());
    EXPECT_EQ (ImportAnalyser::kPicture, still.getMediaType());
    // A still has no length of its own and is given 2 s at 120, which makes 2 × 120 / 60 = 4
    // beats.
    EXPECT_DOUBLE_EQ (2.0, still.getDuration());
    EXPECT_DOUBLE_EQ (120.0, still.getBpm());
    EXPECT_EQ (4, still.getBeats());
    EXPECT_TRUE (still.isSilent());
    EXPECT_EQ (64, still.getVideoWidth());
    EXPECT_EQ (48, still.getVideoHeight());
    EXPECT_EQ (64, still.getThumbnail().getWidth());

    const auto shader = packs_testing::writeText (media.file ("wave.glsl"), "void main() {}\n");
    ImportAnalyser generator (shader.getFullPathName(), factory.get());
    EXPECT_TRUE (generator.analyse());
    EXPECT_EQ (ImportAnalyser::kGenerator, generator.getMediaType());
    // A generator has no fixed size or tempo and reports -1 for them, unlike a sound, whose width
    // is 0. It still gets the 2 s length of a still.
    EXPECT_EQ (-1, generator.getVideoWidth());
    EXPECT_EQ (-1, generator.getVideoHeight());
    EXPECT_DOUBLE_EQ (-1.0, generator.getBpm());
    EXPECT_DOUBLE_EQ (2.0, generator.getDuration());
    EXPECT_TRUE (generator.isSilent());

    // A sound in the video edition: no still, so Audio with no size.
    const auto sound = packs_testing::writeWav (media.file ("loop.wav"), 2.0);
    ImportAnalyser audio (sound.getFullPathName(), factory.get());
    EXPECT_TRUE (audio.analyse());
    EXPECT_EQ (ImportAnalyser::kAudio, audio.getMediaType());
    EXPECT_EQ (0, audio.getVideoWidth());
    EXPECT_DOUBLE_EQ (120.0, audio.getBpm());
}

// A sequence is measured in beats of half a second: a length of 4000 ms gives 8 beats and 4 s. The
// file's tempo is reported as -1, not as 120.
TEST (ImportAnalyser, MidiFilesAreSequencesOfTheirBeats)
{
    library_testing::LibraryFolder edition (false);
    packs_testing::FakeImportSession session;
    torvane_engine::MediaReaderFactory factory;
    testing_support::TempDirectory media;

    ImportAnalyser pattern (packs_testing::writeMidi (media.file ("beat.mid"), 4000.0).getFullPathName(),
                            &factory);
    EXPECT_TRUE (pattern.analyse());
    EXPECT_EQ (ImportAnalyser::kSequence, pattern.getMediaType());
    EXPECT_EQ (8, pattern.getBeats());
    EXPECT_DOUBLE_EQ (4.0, pattern.getDuration());
    EXPECT_DOUBLE_EQ (-1.0, pattern.getBpm());

    // Shorter than half a beat, and no MIDI at all: nothing read.
    ImportAnalyser tiny (packs_testing::writeMidi (media.file ("tiny.mid"), 200.0).getFullPathName(),
                         &factory);
    // At 500 ms to a beat, 200 ms is 0.4 of a beat and falls under the half-beat minimum.
    EXPECT_FALSE (tiny.analyse());
    ImportAnalyser broken (packs_testing::writeText (media.file ("broken.mid"), "no midi").getFullPathName(),
                           &factory);
    EXPECT_FALSE (broken.analyse());
}

// The constructor accepts the path and the failure shows in analyse(). The getters stay usable and
// give their starting values, so kAudio alone does not mean that a sound was read.
TEST (ImportAnalyser, ARelativePathReadsNothing)
{
    library_testing::LibraryFolder edition (false);
    torvane_engine::MediaReaderFactory factory;
    ImportAnalyser analyser ("relative.wav", &factory);
    EXPECT_FALSE (analyser.analyse());
    EXPECT_EQ (ImportAnalyser::kAudio, analyser.getMediaType());
    EXPECT_DOUBLE_EQ (0.0, analyser.getDuration());
}

} // namespace import_analyser_test
