#pragma once

#include "foundation/lube/SharedPointerType.h"

#include <juce_core/juce_core.h>

namespace lube
{

/** The type of an input stream shared by the copies of a value; the last copy deletes it. It answers no
    query: a stream value is only moved around and read by the code that expects it. */
class InputStreamType : public SharedPointerType<juce::InputStream>
{
public:
    /** The process-wide instance, created on first use and never destroyed. Any thread. */
    static const InputStreamType& getInstance();

protected:
    InputStreamType() = default;
};

} // namespace lube
