/*
 * Forwards cursor calls to the span list of the current media source, holding no position itself.
 * Collapsing goes through the source's own collapseSpans, while consuming and resetting act on its
 * list directly.
 */
#include "audio/PlayerAudioCursor.h"

#include "audio/MediaSource.h"

namespace brio
{

juce::int64 PlayerAudioCursor::consume (int frames)
{
    return mediaSource != nullptr ? mediaSource->getPlayedSpans().consume (frames) : 0;
}

juce::int64 PlayerAudioCursor::resetTo (juce::int64 position)
{
    return mediaSource != nullptr ? mediaSource->getPlayedSpans().resetTo (position) : 0;
}

juce::int64 PlayerAudioCursor::collapse()
{
    return mediaSource != nullptr ? mediaSource->collapseSpans() : 0;
}

bool PlayerAudioCursor::isEmpty() const
{
    return mediaSource == nullptr || mediaSource->getPlayedSpans().isEmpty();
}

} // namespace brio
