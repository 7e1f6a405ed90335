/*
 * Loads a whole picture file into memory through one descriptor, checking type and size on that
 * descriptor before reading, and takes a picture's type from the path text alone.
 */
#include "video/sources/PictureFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace video
{

bool PictureFileReader::read (const juce::String& path, juce::MemoryBlock& bytes)
{
    // O_NONBLOCK keeps a FIFO from holding the caller; the type is checked on what was opened.
    const int fd = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info
    {
    };
    bool ok =
        ::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && info.st_size > 0 && info.st_size <= kMaxBytes;
    if (ok)
    {
        bytes.setSize (static_cast<size_t> (info.st_size));
        size_t done = 0;
        // A read may return fewer bytes than asked, so each pass continues at done; a zero return
        // before the expected size is reached counts as a failure.
        while (ok && done < bytes.getSize())
        {
            const auto got = ::read (fd, static_cast<char*> (bytes.getData()) + done, bytes.getSize() - done);
            ok = got > 0;
            if (ok)
                done += static_cast<size_t> (got);
        }
    }
    ::close (fd);
    return ok;
}

juce::String PictureFileReader::typeOf (const juce::String& path)
{
    // Answered first because fromLastOccurrenceOf returns the whole string when there is no dot.
    if (!path.containsChar ('.'))
        return {};
    return path.fromLastOccurrenceOf (".", false, false).toLowerCase();
}

} // namespace video
