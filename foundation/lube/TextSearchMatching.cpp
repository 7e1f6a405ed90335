/*
 * Forwards to the criterion, so callers need only a forward declaration of TextSearch.
 */
#include "foundation/lube/TextSearchMatching.h"

#include "foundation/lube/TextSearch.h"

namespace lube
{

bool searchMatchesText (const TextSearch& search, const juce::String& text)
{
    return search.matches (text);
}

} // namespace lube
