#include "foundation/lube/TextSearchMatching.h"

namespace lube
{

// The text-search object belongs to the widget toolkit and is not part of this library yet: until it is,
// no search matches any value.
bool searchMatchesText (const TextSearch&, const juce::String&)
{
    return false;
}

} // namespace lube
