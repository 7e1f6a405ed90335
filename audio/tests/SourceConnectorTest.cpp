#include "audio/AudioSourceConnector.h"
#include "audio/PositionableAudioSourceConnector.h"
#include "audio/ReversibleAudioSourceAdapter.h"
#include "audio/ReversibleAudioSourceConnector.h"
#include "audio/tests/support/PositionValuedSource.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace
{

using brio_test::PositionValuedSource;

/** Reversible media over a source whose samples equal their positions. */
struct ReversibleMedia
{
    explicit ReversibleMedia (juce::int64 length) : media (length) {}

    PositionValuedSource media;
    brio::ReversibleAudioSourceAdapter adapter{&media, false};
};

float firstSampleOf (juce::AudioSource& source, int numSamples = 256)
{
    juce::AudioBuffer<float> block (2, numSamples);
    source.getNextAudioBlock (juce::AudioSourceChannelInfo (block));
    return block.getSample (0, 0);
}

/** A source that, in the middle of its block, has the connector exchanged under it, as another thread
    may do at any moment. */
struct SwappingSource : juce::AudioSource
{
    brio::AudioSourceConnector* connector = nullptr;
    juce::AudioSource* replacement = nullptr;
    int blocksPlayed = 0;

    void prepareToPlay (int, double) override {}
    void releaseResources() override { ++releases; }

    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
    {
        if (replacement != nullptr)
            connector->setSource (std::exchange (replacement, nullptr), false);

        info.buffer->clear (info.startSample, info.numSamples);
        info.buffer->setSample (0, info.startSample, 7.0f); // still this source's block
        ++blocksPlayed;
    }

    int releases = 0;
};

TEST (SourceConnectors, NothingConnectedPlaysSilenceWithNoPositionOrLength)
{
    ReversibleMedia media (1000); // sources outlive the connector, which releases them when destroyed
    brio::ReversibleAudioSourceConnector connector;
    connector.setSource (&media.adapter, false);
    connector.setSource (nullptr, false);

    juce::AudioBuffer<float> block (2, 128);
    block.setSample (0, 3, 1.0f);
    connector.getNextAudioBlock (juce::AudioSourceChannelInfo (block));

    EXPECT_EQ (block.getMagnitude (0, 128), 0.0f);
    EXPECT_EQ (connector.getNextReadPosition(), 0);
    EXPECT_EQ (connector.getTotalLength(), 0);
    EXPECT_FALSE (connector.isLooping());
    EXPECT_FALSE (connector.isReversed());
}

TEST (SourceConnectors, ExchangedSourcePlaysFromPositionZeroInTheDirectionOfTheOldOne)
{
    ReversibleMedia first (100000), second (100000);
    brio::ReversibleAudioSourceConnector connector;
    connector.setSource (&first.adapter, false);
    connector.setReversed (true);
    EXPECT_TRUE (first.adapter.isReversed());

    second.adapter.setNextReadPosition (5000);
    connector.setSource (&second.adapter, false);

    EXPECT_TRUE (second.adapter.isReversed());
    EXPECT_EQ (second.adapter.getNextReadPosition(), 0);
    // Position calls address the new source at once.
    connector.setNextReadPosition (3000);
    EXPECT_EQ (second.adapter.getNextReadPosition(), 3000);
    EXPECT_EQ (firstSampleOf (connector), 2999.0f);
    EXPECT_EQ (connector.getNextReadPosition(), 3000 - 256);
}

TEST (SourceConnectors, ConnectingTheSameSourceAgainDoesNothing)
{
    ReversibleMedia media (100000);
    brio::ReversibleAudioSourceConnector connector;
    connector.prepareToPlay (256, 44100.0);
    connector.setSource (&media.adapter, true);
    EXPECT_EQ (media.media.prepareCount.load(), 1);

    connector.setNextReadPosition (700);
    media.adapter.setReversed (true);
    connector.setSource (&media.adapter, true);

    EXPECT_EQ (media.media.prepareCount.load(), 1);
    EXPECT_EQ (media.adapter.getNextReadPosition(), 700);
    EXPECT_TRUE (media.adapter.isReversed());
}

TEST (SourceConnectors, SourcesArePreparedOnlyWhenTheRateIsKnown)
{
    PositionValuedSource early (1000), late (1000);
    brio::PositionableAudioSourceConnector connector;

    connector.setSource (&early, true); // no rate yet
    EXPECT_EQ (early.prepareCount.load(), 0);
    connector.prepareToPlay (256, 44100.0); // the connector's own preparation prepares it
    EXPECT_EQ (early.prepareCount.load(), 1);

    connector.releaseResources();
    EXPECT_EQ (early.releaseCount.load(), 1);
    connector.setSource (&late, true); // released: the rate is unknown again
    EXPECT_EQ (late.prepareCount.load(), 0);
}

TEST (SourceConnectors, BlockUnderWayFinishesWithTheOldSourceWhichIsNeitherReleasedNorDeleted)
{
    SwappingSource old;
    auto replacement = std::make_unique<PositionValuedSource> (1000);
    brio::AudioSourceConnector connector;
    connector.prepareToPlay (64, 44100.0);
    replacement->setNextReadPosition (100);
    old.connector = &connector;
    connector.setSource (&old, true);

    // The exchange happens while the old source renders: its block is still its own.
    old.replacement = replacement.get();
    EXPECT_EQ (firstSampleOf (connector, 64), 7.0f);
    EXPECT_EQ (old.blocksPlayed, 1);
    EXPECT_EQ (old.releases, 0);
    EXPECT_EQ (replacement->prepareCount.load(), 0); // exchanged without preparing, as asked

    // The next block plays the new source and never touches the old one again, so once that block has
    // started the old source's owner may free it.
    EXPECT_EQ (firstSampleOf (connector, 64), 100.0f);
    EXPECT_EQ (old.blocksPlayed, 1);
    EXPECT_EQ (old.releases, 0);
}

TEST (SourceConnectors, DestructionReleasesTheConnectedSourceOnly)
{
    PositionValuedSource replaced (1000), connected (1000);
    {
        brio::PositionableAudioSourceConnector connector;
        connector.setSource (&replaced, false);
        connector.setSource (&connected, false);
    }
    EXPECT_EQ (connected.releaseCount.load(), 1);
    EXPECT_EQ (replaced.releaseCount.load(), 0);
}

TEST (SourceConnectors, MediaIsExchangedWhileTheAudioThreadPlays)
{
    std::vector<std::unique_ptr<ReversibleMedia>> media;
    for (int i = 0; i < 4; ++i)
        media.push_back (std::make_unique<ReversibleMedia> (100000));
    brio::ReversibleAudioSourceConnector connector;
    connector.prepareToPlay (128, 44100.0);

    std::atomic<int> blocks{0};
    std::jthread audio (
        [&] (std::stop_token stop)
        {
            juce::AudioBuffer<float> block (2, 128);
            while (!stop.stop_requested())
            {
                connector.getNextAudioBlock (juce::AudioSourceChannelInfo (block));
                ++blocks;
            }
        });

    // Every source stays alive until the audio thread is stopped, as the lifetime rule asks.
    for (int exchange = 0; exchange < 200; ++exchange)
    {
        connector.setSource (&media[(size_t)exchange % media.size()]->adapter, true);
        const auto seen = blocks.load();
        ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return blocks.load() > seen + 1; }));
    }

    audio.request_stop();
    audio.join();
}

} // namespace
