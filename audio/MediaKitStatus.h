#pragma once

namespace media
{

/** The status values of the media layer's reader and writer interfaces. */
enum MediaKitStatus : int
{
    kStatusOk = 0,
    kStatusFailed = -999,
    kStatusNotEnoughData = -996,
    kStatusBadArgument = -995,
    kStatusNotReady = -896,
    kStatusEndOfStream = -895,
    kStatusDecodeError = -882
};

} // namespace media
