#pragma once

#include "foundation/lube/StringTextSource.h"
#include "foundation/lube/TokenStream.h"
#include "foundation/lube/Value.h"
#include "foundation/lube/ValueScanner.h"

#include <juce_core/juce_core.h>

namespace selkirt_testing
{

/** Parses the text into the value through the shared value scanner and reports the id of the token left
    next (when asked). Test thread. */
inline bool parseValueText (lube::Value& value, const juce::String& text, int32_t* nextToken = nullptr)
{
    lube::StringTextSource source (text);
    lube::TokenStream tokens (source, lube::ValueScanner::getInstance());
    const bool parsed = value.parse (tokens);
    if (nextToken != nullptr)
        *nextToken = tokens.lookAhead (1);
    return parsed;
}

} // namespace selkirt_testing
