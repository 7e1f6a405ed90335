#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/core/Source.h"

namespace lube
{

/** A reference-counted character source of 32-bit code points, created for one scan and read forwards
    once. A token stream reading it holds no reference: its creator keeps it alive. One thread at a time. */
class TextSource : public core::RefCounted, public core::Source<wchar_t>
{
public:
    ~TextSource() override = default;
};

} // namespace lube
