/*
 * Adapts a JUCE output stream to the data-writer interface, turning the stream's bool results into
 * status codes. Init takes the stream and its ownership flag from the parameters, and the other
 * calls act on that one pointer until Close clears it. While no stream is held, Reset, PutData and
 * both position calls answer kStatusBadArgument.
 */
#include "audio/OutputStreamDataWriter.h"

#include "audio/MediaKitStatus.h"
#include "audio/OutputStreamWriterParams.h"
#include "audio/StreamAdapterParams.h"

namespace media
{

OutputStreamDataWriter::~OutputStreamDataWriter()
{
    Close();
}

int OutputStreamDataWriter::Init (DataWriterParams* params)
{
    return takeParamsStream<OutputStreamWriterParams> (params, "OutputStreamWriterParams", stream, ownsStream,
                                                       [this] { Close(); });
}

int OutputStreamDataWriter::Close()
{
    // Flushing happens for a borrowed stream too. Clearing both fields afterwards lets the
    // destructor call Close again without a second delete.
    if (stream != nullptr)
    {
        stream->flush();
        if (ownsStream != 0)
            delete stream;
    }
    stream = nullptr;
    ownsStream = 0;
    return kStatusOk;
}

int OutputStreamDataWriter::Reset()
{
    if (stream == nullptr)
        return kStatusBadArgument;
    return stream->setPosition (0) ? kStatusOk : kStatusFailed;
}

int OutputStreamDataWriter::PutData (const void* buffer, uint32_t* size)
{
    if (buffer == nullptr || size == nullptr || stream == nullptr)
        return kStatusBadArgument;
    return stream->write (buffer, *size) ? kStatusOk : kStatusFailed;
}

int OutputStreamDataWriter::SetPosition (uint32_t low, uint32_t high, uint32_t mode)
{
    if (stream == nullptr)
        return kStatusBadArgument;

    // The halves form one 64-bit distance: high 1 and low 5 give 4294967301.
    const auto offset = static_cast<juce::int64> ((uint64_t (high) << 32) | low);
    juce::int64 target = 0;
    switch (mode)
    {
    case 0:
        target = offset;
        break;
    case 1:
        target = stream->getPosition() + offset;
        break;
    case 2:
        // The distance is subtracted, so backward moves need no sign: from 100, a distance of 30
        // leads to 70.
        target = stream->getPosition() - offset;
        break;
    default:
        return kStatusFailed;
    }
    return stream->setPosition (target) ? kStatusOk : kStatusFailed;
}

int OutputStreamDataWriter::GetPosition (uint32_t* low, uint32_t* high)
{
    if (low == nullptr || high == nullptr || stream == nullptr)
        return kStatusBadArgument;

    const auto position = static_cast<uint64_t> (stream->getPosition());
    *low = static_cast<uint32_t> (position);
    *high = static_cast<uint32_t> (position >> 32);
    return kStatusOk;
}

} // namespace media
