#pragma once

#include "foundation/lube/StringType.h"

namespace lube
{

/** A single-line text compared exactly, a type of its own apart from String. */
class WhitespaceInsensitiveStringType : public StringType
{
public:
    /** The process-wide instance, created on first use and never destroyed. Any thread. */
    static const WhitespaceInsensitiveStringType& getInstance();

protected:
    WhitespaceInsensitiveStringType() = default;
};

} // namespace lube
