#include "foundation/lube/FileTextSource.h"

namespace lube
{

namespace
{
    std::unique_ptr<juce::InputStream> openTextSourceFile (const juce::File& file)
    {
        // A folder opens on Linux but reads nothing while it reports a size, so it is refused up front.
        if (file.isDirectory())
            return nullptr;

        auto stream = std::make_unique<juce::FileInputStream> (file);
        if (!stream->openedOk())
            return nullptr;

        return stream;
    }
} // namespace

FileTextSource::FileTextSource (const juce::File& file) : WrappedStreamTextSource (openTextSourceFile (file))
{
}

} // namespace lube
