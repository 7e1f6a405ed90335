/*
 * Tests a text by parsing it into a number that is discarded.
 */
#include "foundation/lube/NumberFormatter.h"

namespace lube
{

bool NumberFormatter::isValid (const juce::String& text) const
{
    double scratch = 0.0;
    return parse (text, scratch);
}

} // namespace lube
