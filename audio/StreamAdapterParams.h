#pragma once

#include "audio/MediaKitClass.h"
#include "audio/MediaKitStatus.h"

namespace media
{

/** Gives a stream adapter (a reader or writer over a JUCE stream) the stream of its parameters, which the
    media layer names className: the adapter's stream and ownsStream take the parameters' own. Parameters
    of another class leave the adapter as it was; a null stream closes it (close). A status. The adapter's
    thread. */
template <typename Params, typename Base, typename Stream, typename Close>
int takeParamsStream (Base* params, const char* className, Stream*& stream, int& ownsStream, Close&& close)
{
    auto* own = asMediaClass<Params> (params, className);
    if (own == nullptr || own->stream == nullptr)
    {
        if (own != nullptr)
            close();
        return kStatusBadArgument;
    }

    stream = own->stream;
    ownsStream = own->ownsStream;
    return kStatusOk;
}

} // namespace media
