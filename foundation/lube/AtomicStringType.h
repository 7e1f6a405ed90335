#pragma once

#include "foundation/lube/CaseInsensitiveStringType.h"

namespace lube
{

/** A text compared ignoring case, a type of its own apart from CaseInsensitiveString. */
class AtomicStringType : public CaseInsensitiveStringType
{
public:
    /** The process-wide instance, created on first use and never destroyed. Any thread. */
    static const AtomicStringType& getInstance();

protected:
    AtomicStringType() = default;
};

} // namespace lube
