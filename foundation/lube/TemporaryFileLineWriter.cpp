#include "foundation/lube/TemporaryFileLineWriter.h"

namespace lube
{

TemporaryFileLineWriter::TemporaryFileLineWriter()
    : file (juce::File::createTempFile (".tmp")), writer (new FileLineWriter (file))
{
}

TemporaryFileLineWriter::~TemporaryFileLineWriter()
{
    writer = core::ScopedPtr<FileLineWriter>(); // closes the stream before the file goes
    file.deleteFile();
}

} // namespace lube
