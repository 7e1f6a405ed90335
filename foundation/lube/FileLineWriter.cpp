/*
 * Chains file, stream and writer, built in the order their members are declared.
 */
#include "foundation/lube/FileLineWriter.h"

namespace lube
{

FileLineWriter::FileLineWriter (const juce::File& fileToWrite)
    : file (fileToWrite), stream (file, 16384), writer (stream)
{
}

} // namespace lube
