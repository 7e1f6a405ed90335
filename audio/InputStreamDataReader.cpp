/*
 * Serves reads, peeks and seeks from one JUCE input stream and turns the outcomes into status
 * codes. Init takes the stream along with a flag for its ownership, and Close, which the
 * destructor also runs, deletes it only when that flag is set. The stream's own position is the
 * shared state: ReadData advances it, the move methods set it and CacheData puts it back.
 */
#include "audio/InputStreamDataReader.h"

#include "audio/InputStreamReaderParams.h"
#include "audio/MediaKitStatus.h"
#include "audio/StreamAdapterParams.h"

namespace media
{

InputStreamDataReader::~InputStreamDataReader()
{
    Close();
}

int InputStreamDataReader::Init (DataReaderParams* params)
{
    return takeParamsStream<InputStreamReaderParams> (params, "InputStreamReaderParams", stream, ownsStream,
                                                      [this] { Close(); });
}

int InputStreamDataReader::Close()
{
    // Both members are cleared afterwards, so a second Close, such as the destructor's, finds
    // nothing to delete.
    if (ownsStream != 0)
        delete stream;
    stream = nullptr;
    ownsStream = 0;
    return kStatusOk;
}

int InputStreamDataReader::Reset()
{
    if (stream == nullptr)
        return kStatusBadArgument;
    return stream->setPosition (0) ? kStatusOk : kStatusFailed;
}

int InputStreamDataReader::ReadData (void* buffer, uint32_t* size)
{
    if (buffer == nullptr || size == nullptr || *size == 0 || stream == nullptr)
        return kStatusBadArgument;

    // Taken before the read moves it, because the end is judged by where the read began. At 90 of
    // 100 bytes, a request for 20 gets 10 with kStatusOk; the next starts at 100, gets 0 and gives
    // kStatusEndOfStream.
    const auto before = stream->getPosition();
    const auto wanted = *size;
    const int got = stream->read (buffer, static_cast<int> (std::min<uint32_t> (wanted, 0x7fffffff)));
    *size = static_cast<uint32_t> (std::max (got, 0));

    if (*size < wanted && before >= stream->getTotalLength())
        return kStatusEndOfStream;
    return kStatusOk;
}

int InputStreamDataReader::MovePosition (uint64_t n)
{
    if (stream == nullptr)
        return kStatusBadArgument;
    return stream->setPosition (stream->getPosition() + static_cast<juce::int64> (n)) ? kStatusOk
                                                                                      : kStatusFailed;
}

// Peeks at offset bytes from the current position, forwards or backwards, then returns there.
// Unlike ReadData, it gives kStatusEndOfStream for a short read even when some bytes came.
int InputStreamDataReader::CacheData (void* buffer, uint32_t* size, int32_t offset)
{
    if (buffer == nullptr || size == nullptr || stream == nullptr)
        return kStatusBadArgument;

    const auto start = stream->getPosition();
    if (!stream->setPosition (start + offset))
        return kStatusFailed;

    const auto wanted = *size;
    const int got = stream->read (buffer, static_cast<int> (std::min<uint32_t> (wanted, 0x7fffffff)));
    *size = static_cast<uint32_t> (std::max (got, 0));
    const bool restored = stream->setPosition (start);

    if (!restored)
        return kStatusFailed;
    return *size < wanted ? kStatusEndOfStream : kStatusOk;
}

uint64_t InputStreamDataReader::GetPosition()
{
    return stream != nullptr ? static_cast<uint64_t> (std::max<juce::int64> (stream->getPosition(), 0)) : 0;
}

uint64_t InputStreamDataReader::GetSize()
{
    // JUCE reports an unknown length as -1; the clamp makes that 0 rather than a huge unsigned
    // value.
    return stream != nullptr ? static_cast<uint64_t> (std::max<juce::int64> (stream->getTotalLength(), 0))
                             : 0;
}

int InputStreamDataReader::SetPosition (double fraction)
{
    if (stream == nullptr)
        return kStatusBadArgument;
    const auto target = static_cast<juce::int64> (double (GetSize()) * fraction);
    return stream->setPosition (target) ? kStatusOk : kStatusFailed;
}

int InputStreamDataReader::MoveToOffset (uint64_t n)
{
    if (stream == nullptr)
        return kStatusBadArgument;

    const auto current = GetPosition();
    // MovePosition takes an unsigned distance, so a target behind is reached from 0: 300 to 100
    // rewinds and moves 100, while 300 to 450 moves 150.
    if (n < current)
    {
        if (!stream->setPosition (0))
            return kStatusFailed;
        return MovePosition (n);
    }
    return MovePosition (n - current);
}

} // namespace media
