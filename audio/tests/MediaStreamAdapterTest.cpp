/*
 * Drives the reader and writer adapters over in-memory JUCE streams and checks the status codes,
 * byte counts and positions they report. Each adapter takes its stream from a params object given
 * to Init, which has to succeed before data moves. The size argument works both ways: the caller
 * puts the wanted byte count in and, for reads, finds the delivered count there afterwards.
 */
#include "audio/InputStreamDataReader.h"

#include "audio/InputStreamReaderParams.h"
#include "audio/MediaKitStatus.h"
#include "audio/OutputStreamDataWriter.h"
#include "audio/OutputStreamWriterParams.h"

#include <gtest/gtest.h>

TEST (MediaStreamAdapters, ParametersOfAnotherClassAreRefused)
{
    media::InputStreamDataReader reader;
    media::OutputStreamWriterParams wrong;
    media::DataReaderParams base;
    EXPECT_EQ (reader.Init (&base), media::kStatusBadArgument);
    EXPECT_EQ (reader.getStream(), nullptr);

    // This is the right params class with its stream left unset, so the class check alone is not
    // enough to pass.
    media::InputStreamReaderParams none;
    EXPECT_EQ (reader.Init (&none), media::kStatusBadArgument);

    media::OutputStreamDataWriter writer;
    EXPECT_EQ (writer.Init (nullptr), media::kStatusBadArgument);
    EXPECT_STREQ (reader.getClassName(), "InputStreamDataReader");
    EXPECT_STREQ (wrong.getClassName(), "OutputStreamWriterParams");
}

TEST (MediaStreamAdapters, AShortReadAtTheEndReportsTheEndOnlyOnceThePositionIsPastIt)
{
    juce::MemoryInputStream stream ("0123456789", 10, false);
    media::InputStreamReaderParams params;
    params.stream = &stream;
    media::InputStreamDataReader reader;
    ASSERT_EQ (reader.Init (&params), media::kStatusOk);

    char buffer[8] = {};
    uint32_t size = 8;
    EXPECT_EQ (reader.ReadData (buffer, &size), media::kStatusOk);
    // Two of the ten bytes remain, so asking for 4 gives 2 and still kStatusOk; only the following
    // read, which delivers nothing, reports the end.
    size = 4;
    EXPECT_EQ (reader.ReadData (buffer, &size), media::kStatusOk);
    EXPECT_EQ (size, 2u);
    size = 4;
    EXPECT_EQ (reader.ReadData (buffer, &size), media::kStatusEndOfStream);
    EXPECT_EQ (size, 0u);

    EXPECT_EQ (reader.MoveToOffset (3), media::kStatusOk);
    // The last argument is an offset from the current position: 3 + 1 = 4 gives "45", and the
    // position stays at 3.
    size = 2;
    EXPECT_EQ (reader.CacheData (buffer, &size, 1), media::kStatusOk);
    EXPECT_EQ (juce::String (buffer, 2), "45");
    EXPECT_EQ (reader.GetPosition(), 3u);
    EXPECT_EQ (reader.GetSize(), 10u);
}

TEST (MediaStreamAdapters, AWriterThatDoesNotOwnItsStreamLeavesItAliveAndFlushed)
{
    juce::MemoryOutputStream stream;
    {
        media::OutputStreamWriterParams params;
        params.stream = &stream;
        params.ownsStream = 0;
        media::OutputStreamDataWriter writer;
        ASSERT_EQ (writer.Init (&params), media::kStatusOk);
        uint32_t size = 5;
        EXPECT_EQ (writer.PutData ("hello", &size), media::kStatusOk);
        EXPECT_EQ (writer.SetPosition (1, 0, 0), media::kStatusOk);
        size = 1;
        writer.PutData ("a", &size);
        // The high half starts at 9 so that the zero expected below must have been written by
        // GetPosition.
        uint32_t low = 0, high = 9;
        EXPECT_EQ (writer.GetPosition (&low, &high), media::kStatusOk);
        EXPECT_EQ (low, 2u);
        EXPECT_EQ (high, 0u);
        EXPECT_EQ (writer.SetPosition (0, 0, 7), media::kStatusFailed);
    }
    EXPECT_EQ (stream.toString(), "hallo");
}
