/*
 * Serves characters from the push-back store first, then from the inner stream source.
 */
#include "foundation/lube/WrappedStreamTextSource.h"

namespace lube
{

WrappedStreamTextSource::WrappedStreamTextSource (std::unique_ptr<juce::InputStream> stream)
    : inner (std::move (stream), vice::StreamOptions (0, 0))
{
}

WrappedStreamTextSource::~WrappedStreamTextSource() = default;

wchar_t WrappedStreamTextSource::next()
{
    if (!pushedBack.empty())
    {
        // Last in, first out: pushing back b and then a reads as a, b.
        auto character = pushedBack.back();
        pushedBack.pop_back();
        return character;
    }

    return inner.next();
}

bool WrappedStreamTextSource::hasMore()
{
    return !pushedBack.empty() || inner.hasMore();
}

} // namespace lube
