#pragma once

#include "foundation/vice/AppendingIterator.h"

namespace vice
{

/** Appends every character or text assigned through it to a juce::String. */
using StringAppender = AppendingIterator<juce::String>;

} // namespace vice
