/*
 * Checks a cursor that works on the played spans of a media source rather than on a copy, so its
 * changes show up in the source's own list. With no source attached it reports itself empty and
 * returns zero from its operations.
 */
#include "audio/ExtendedAudioFormatReader.h"
#include "audio/MediaSource.h"
#include "audio/PlayerAudioCursor.h"
#include "audio/tests/support/AudioTestReaders.h"

#include "audio/tests/support/PlayedSpansHelpers.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

using CursorSpan = spans_test::Span;
using spans_test::fillSpans;
using spans_test::spansOf;

TEST (PlayerAudioCursor, WithoutAMediaSourceItIsEmptyAndAnswersZero)
{
    brio::PlayerAudioCursor cursor;
    EXPECT_TRUE (cursor.isEmpty());
    EXPECT_EQ (cursor.consume (10), 0);
    // The requested 500 is not echoed back.
    EXPECT_EQ (cursor.resetTo (500), 0);
    EXPECT_EQ (cursor.collapse(), 0);
}

TEST (PlayerAudioCursor, ConsumesResetsAndCollapsesTheMediaSourcesSpans)
{
    brio::MediaSource source (
        new brio::ExtendedAudioFormatReader (new audio_test::TestSignalReader (44100, 2), true));
    brio::PlayerAudioCursor cursor (&source);
    fillSpans (source.getPlayedSpans(), {{100, 50}, {300, 20}});

    EXPECT_FALSE (cursor.isEmpty());
    EXPECT_EQ (cursor.consume (60), 310);
    // Consuming 60 left {310, 10}, whose end is 320.
    EXPECT_EQ (cursor.collapse(), 320);
    EXPECT_EQ (cursor.resetTo (1234), 1234);
    EXPECT_EQ (spansOf (source.getPlayedSpans()), (std::vector<CursorSpan>{{1234, 0}}));

    cursor.setMediaSource (nullptr);
    EXPECT_TRUE (cursor.isEmpty());
}
