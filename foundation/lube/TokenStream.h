#pragma once

#include "foundation/core/Ref.h"
#include "foundation/lube/TokenStreamInternals.h"

namespace lube
{

/** The handle through which parsers read tokens. Copies share one look-ahead buffer: a token consumed
    through one copy is gone for every copy. Parsers test lookAhead (1) (and lookAhead (2) where two
    tokens decide), consume with nextToken only on a match, and otherwise return failure without
    consuming, so the caller can try its next alternative on the same stream without rescanning.
    The thread that created it only. */
class TokenStream
{
public:
    /** A new stream over the source; the caller keeps the source and the scanner alive while any copy
        of the handle is used. Stream's thread. */
    TokenStream (TextSource& source, Scanner& scanner);

    /** The id of the n-th token ahead (n is 1 or 2 in practice); consumes nothing. Stream's thread. */
    int32_t lookAhead (int n) { return internals->lookAhead (n); }

    /** Consumes the next token: its id is returned and its characters go to text. Stream's thread. */
    int32_t nextToken (juce::String& text) { return internals->nextToken (text); }

    /** The shared internals. Stream's thread. */
    TokenStreamInternals* getInternals() const noexcept { return internals.get(); }

private:
    core::Ref<TokenStreamInternals> internals;

    JUCE_LEAK_DETECTOR (TokenStream)
};

} // namespace lube
