#pragma once

#include "foundation/lube/WrappedStreamTextSource.h"

#include <juce_core/juce_core.h>

namespace lube
{

/** The characters of a UTF-8 file. A file that cannot be opened (missing, unreadable, a folder) gives a
    source with no characters. One thread at a time. */
class FileTextSource : public WrappedStreamTextSource
{
public:
    /** Opens the file for reading. Reading thread. */
    explicit FileTextSource (const juce::File& file);

private:
    JUCE_LEAK_DETECTOR (FileTextSource)
};

} // namespace lube
