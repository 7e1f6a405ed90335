/*
 * Checks what happens to the source reader when a subsection reader goes away. A reader registered
 * with MediaFormatTrasher is counted by its users, so the section gives back one use; a source
 * that is not registered is deleted with the section. Both tests watch this through the deletions
 * counter of TestSignalReader.
 */
#include "audio/DecoratedAudioSubsectionReader.h"
#include "audio/ExtendedAudioFormatReader.h"
#include "audio/MediaFormatTrasher.h"
#include "audio/tests/support/AudioTestReaders.h"

#include <gtest/gtest.h>

TEST (DecoratedAudioSubsectionReader, GivesASharedReaderBackAndLeavesItAliveForOtherUsers)
{
    auto* registry = brio::MediaFormatTrasher::getInstance();
    std::atomic<int> deletions{0};

    auto* source = new audio_test::TestSignalReader (10000, 2);
    source->deletions = &deletions;
    auto* shared = new brio::ExtendedAudioFormatReader (source, true);
    auto* s = shared;
    ASSERT_TRUE (registry->addReader ("/media/section.wav", s));
    registry->findReader ("/media/section.wav"); // a second user: the section

    {
        brio::DecoratedAudioSubsectionReader section (shared, 2000, 500);
        EXPECT_EQ (section.getSubsectionStart(), 2000);
        EXPECT_EQ (section.lengthInSamples, 500);

        juce::AudioBuffer<float> out (2, 10);
        ASSERT_TRUE (section.read (&out, 0, 10, 0, true, true));
        // Frame 3 of the section is frame 2000 + 3 of the source.
        EXPECT_EQ (out.getSample (1, 3), audio_test::testSampleFloat (1, 2003));
    }

    EXPECT_EQ (deletions.load(), 0);
    // addReader and findReader made two uses; the section returned one, and the release below ends
    // the last.
    EXPECT_EQ (shared->getUseCount(), 1);

    registry->releaseReader (shared);
    EXPECT_EQ (deletions.load(), 1);
    brio::MediaFormatTrasher::deleteInstance();
}

TEST (DecoratedAudioSubsectionReader, DeletesAnyOtherSource)
{
    std::atomic<int> deletions{0};
    auto* source = new audio_test::TestSignalReader (100, 1);
    source->deletions = &deletions;

    delete new brio::DecoratedAudioSubsectionReader (source, 10, 20);
    EXPECT_EQ (deletions.load(), 1);
}
