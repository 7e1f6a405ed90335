#include "video/core/FrameBlockPool.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace video
{

namespace
{
    /** Writes `bytes` zeros to fd in ten large chunks (and the remainder), so that the file is really there
        on disk and its later mapping is cheap. */
    bool writeZeros (int fd, std::uint64_t bytes)
    {
        const auto chunk = std::max<std::uint64_t> (bytes / 10, 1);
        std::unique_ptr<char[]> zeros (
            new (std::nothrow) char[(size_t)std::min<std::uint64_t> (chunk, bytes + 1)]());
        if (zeros == nullptr)
            return false;
        std::uint64_t written = 0;
        while (written < bytes)
        {
            const auto toWrite = (size_t)std::min (chunk, bytes - written);
            const auto result = ::write (fd, zeros.get(), toWrite);
            if (result < 0)
            {
                if (errno == EINTR)
                    continue;
                return false;
            }
            written += (std::uint64_t)result;
        }
        return ::fsync (fd) == 0 || errno == EINVAL;
    }
} // namespace

FrameBlockPool::FrameBlockPool (std::uint64_t total, std::uint64_t block, FrameStorage storageToUse,
                                const juce::File& fileToUse, FileWrites writes)
    : storage (storageToUse), file (fileToUse), totalBytes (total), blockBytes (block),
      regionBytes (total + (headerBytes + spareBytes) * (std::uint64_t)maxBlocks),
      handedOut ((size_t)maxBlocks, false)
{
    switch (storage)
    {
    case FrameStorage::Heap:
        heapMemory.reset (new (std::nothrow) std::uint8_t[(size_t)regionBytes]);
        region = heapMemory.get();
        break;

    case FrameStorage::MappedFile:
        if (makeBackingFile (writes))
        {
            auto* mapped =
                ::mmap (nullptr, (size_t)regionBytes, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
            if (mapped != MAP_FAILED)
                region = static_cast<std::uint8_t*> (mapped);
        }
        break;

    case FrameStorage::External:
    default:
        break;
    }

    if (region == nullptr)
        blockBytes = 0;

    const std::lock_guard<std::mutex> hold (lock);
    partition();
}

bool FrameBlockPool::makeBackingFile (FileWrites writes)
{
    const auto mayWrite = writes == FileWrites::allowed;
    if (file.getFullPathName().isNotEmpty())
    {
        deleteFileOnDestroy = false;
        // Opened without following a link and only when it is a plain file of ours, so that nothing
        // planted under the name is written through or read from.
        descriptor = ::open (file.getFullPathName().toRawUTF8(),
                             O_RDWR | (mayWrite ? O_CREAT : 0) | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor < 0)
            return false;
        struct stat info
        {
        };
        if (::fstat (descriptor, &info) != 0 || !S_ISREG (info.st_mode) || info.st_uid != ::geteuid())
            return closeDescriptor();

        // The lock is held as long as the pool maps the file. A pool that finds it held (another take still
        // draining from it, another process) must not write over those frames: it takes a file of its own
        // beside it.
        if (::flock (descriptor, LOCK_EX | LOCK_NB) != 0)
        {
            const auto held = errno == EWOULDBLOCK;
            closeDescriptor();
            return held && mayWrite && makeOwnFile (file.getParentDirectory());
        }

        // A file of exactly the region's length is mapped as it is. Any other length (a truncated file, or
        // one another size of pool left) would be written past its end through the mapping: rewrite it.
        if ((std::uint64_t)info.st_size == regionBytes)
            return true;
        if (!mayWrite || ::ftruncate (descriptor, 0) != 0 || !writeZeros (descriptor, regionBytes))
            return closeDescriptor();
        return true;
    }

    return mayWrite && makeOwnFile (juce::File::getSpecialLocation (juce::File::tempDirectory));
}

bool FrameBlockPool::makeOwnFile (const juce::File& folder)
{
    // Our own file: created exclusively, never through a link, for us only, and deleted with the pool.
    for (int attempt = 0; attempt < 10000; ++attempt)
    {
        const auto name = juce::String ("halvorn_cache") +
                          (attempt == 0 ? juce::String() : juce::String (attempt)) + ".mem";
        const auto candidate = folder.getChildFile (name);
        descriptor = ::open (candidate.getFullPathName().toRawUTF8(),
                             O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor < 0)
        {
            if (errno == EEXIST)
                continue;
            return false;
        }
        file = candidate;
        deleteFileOnDestroy = true;
        if (!writeZeros (descriptor, regionBytes))
            return closeDescriptor();
        return true;
    }
    return false;
}

bool FrameBlockPool::closeDescriptor()
{
    if (descriptor >= 0)
        ::close (descriptor);
    descriptor = -1;
    return false;
}

FrameBlockPool::~FrameBlockPool()
{
    if (storage == FrameStorage::MappedFile && region != nullptr)
        ::munmap (region, (size_t)regionBytes);
    closeDescriptor();
    if (deleteFileOnDestroy && file.existsAsFile())
        file.deleteFile();
}

void FrameBlockPool::partition()
{
    used = 0;
    freeHead = nullptr;
    std::fill (handedOut.begin(), handedOut.end(), false);
    if (blockBytes == 0)
    {
        blockCount = -1;
        return;
    }

    blockCount = (int)std::min<std::uint64_t> ((std::uint64_t)maxBlocks, totalBytes / blockBytes);
    if (region == nullptr)
        return;

    for (int i = 0; i < blockCount; ++i)
        push (region + stride() * (std::uint64_t)i);
}

void FrameBlockPool::push (std::uint8_t* header) noexcept
{
    // Headers lie at any byte (the stride is the block size plus 80): their link words are copied, never
    // read through a pointer to a wider type.
    std::uint8_t* const links[2] = {freeHead, nullptr};
    std::memcpy (header, links, sizeof (links));
    freeHead = header;
}

void FrameBlockPool::setBlockSize (std::uint64_t newBlockBytes)
{
    const std::lock_guard<std::mutex> hold (lock);
    blockBytes = region != nullptr ? newBlockBytes : 0;
    partition();
}

void FrameBlockPool::reset()
{
    const std::lock_guard<std::mutex> hold (lock);
    partition();
}

void* FrameBlockPool::acquire (std::uint64_t size)
{
    const std::lock_guard<std::mutex> hold (lock);
    if (size != blockBytes || blockBytes == 0 || freeHead == nullptr)
        return nullptr;

    auto* header = freeHead;
    std::memcpy (&freeHead, header, sizeof (freeHead));
    const auto index = (size_t)((header - region) / (std::ptrdiff_t)stride());
    handedOut[index] = true;
    ++used;
    return header + headerBytes;
}

void FrameBlockPool::release (void* data)
{
    const std::lock_guard<std::mutex> hold (lock);
    if (data == nullptr || region == nullptr || blockBytes == 0 || blockCount <= 0)
        return;

    const auto* bytes = static_cast<const std::uint8_t*> (data);
    if (bytes < region + headerBytes)
        return;
    const auto offset = (std::uint64_t) (bytes - region) - headerBytes;
    if (offset % stride() != 0)
        return;
    const auto index = offset / stride();
    if (index >= (std::uint64_t)blockCount || !handedOut[(size_t)index])
        return; // not one of ours, or given back already

    handedOut[(size_t)index] = false;
    push (region + offset);
    --used;
}

int FrameBlockPool::freeCount() const
{
    const std::lock_guard<std::mutex> hold (lock);
    return blockCount - used;
}

int FrameBlockPool::capacity() const
{
    const std::lock_guard<std::mutex> hold (lock);
    return blockCount;
}

std::uint64_t FrameBlockPool::blockSize() const
{
    const std::lock_guard<std::mutex> hold (lock);
    return blockBytes;
}

} // namespace video
