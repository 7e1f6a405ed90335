#pragma once

#include "foundation/vice/AppendingIterator.h"

namespace vice
{

/** Appends every text assigned through it to a juce::StringArray. */
using StringArrayAppender = AppendingIterator<juce::StringArray>;

} // namespace vice
