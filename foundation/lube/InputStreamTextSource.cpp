#include "foundation/lube/InputStreamTextSource.h"

#include "foundation/vice/UTF8Reader.h"

namespace lube
{

InputStreamTextSource::InputStreamTextSource (std::unique_ptr<juce::InputStream> streamToRead,
                                              const vice::StreamOptions& options)
    : stream (vice::wrapInputStream (options, std::move (streamToRead)))
{
}

InputStreamTextSource::~InputStreamTextSource() = default;

wchar_t InputStreamTextSource::next()
{
    if (stream == nullptr)
        return 0;

    const auto before = stream->getPosition();
    const auto character = (wchar_t)vice::readUTF8Character (*stream);

    // A stream that delivers nothing while claiming not to be exhausted (a failed read, a folder opened
    // as a file) would otherwise keep a scan going forever: it ends the source instead.
    if (stream->getPosition() == before)
        stream.reset();

    return character;
}

bool InputStreamTextSource::hasMore()
{
    return stream != nullptr && !stream->isExhausted();
}

} // namespace lube
