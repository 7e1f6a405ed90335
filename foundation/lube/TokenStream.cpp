/*
 * Creates the reference-counted internals that copies of a stream handle share.
 */
#include "foundation/lube/TokenStream.h"

namespace lube
{

TokenStream::TokenStream (TextSource& source, Scanner& scanner)
    : internals (new TokenStreamInternals (source, scanner))
{
}

} // namespace lube
