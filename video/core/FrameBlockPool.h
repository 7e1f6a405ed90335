#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace video
{

/** Where a pool's region lives. */
enum class FrameStorage : std::int32_t
{
    Heap = 0,
    MappedFile = 1,
    External = 2
};

/** Whether a mapped pool may write its file: `mapOnly` maps only a file that is ready as it is. */
enum class FileWrites
{
    allowed,
    mapOnly
};

/** Hands out fixed-size blocks of one large region for whole video frames, so that frames can be held and
    passed between threads without allocating per frame. The region is heap memory or a memory-mapped file.

    Each block is a 16-byte header, the block's data and 64 spare bytes: libswscale writes its rows in wide
    steps and may run up to 56 bytes past a tightly packed picture, which must reach neither the next
    block's header nor its data. At most 1000 blocks are made, so the region is the usable size plus
    80,000 bytes, and a pool holds as many blocks of a size as its usable size has room for. One producer
    acquires and one consumer releases; acquiring and releasing are constant-time and allocate nothing. */
class FrameBlockPool
{
public:
    /** A pool of totalBytes usable bytes in blocks of blockBytes (0: not divided yet). A mapped pool uses
        `file` when it has a path (kept on disk afterwards; only a plain file of ours, never through a link),
        holding an exclusive lock on it while mapped; when another holds that lock it takes a fresh file of
        its own beside it. Without a path it takes a fresh file of its own in the temporary folder. Its own
        files are deleted with the pool. A pool whose region cannot be made is not valid. With `mapOnly` it
        writes nothing: only the file of the path, there already with the region's length and not held by
        another, is mapped (cheap enough for a thread that must not stall); else the pool is not valid. */
    FrameBlockPool (std::uint64_t totalBytes, std::uint64_t blockBytes, FrameStorage storage,
                    const juce::File& file = {}, FileWrites writes = FileWrites::allowed);
    ~FrameBlockPool();
    FrameBlockPool (const FrameBlockPool&) = delete;
    FrameBlockPool& operator= (const FrameBlockPool&) = delete;

    /** Divides the region anew into blocks of this size; every block becomes free. Any thread. */
    void setBlockSize (std::uint64_t newBlockBytes);

    /** Every block becomes free, same block size. Any thread. */
    void reset();

    /** The data of a free block, or null when size is not the block size or no block is free. Any thread. */
    void* acquire (std::uint64_t size);

    /** Gives a block back. Only the data start of a block handed out and not yet given back is taken;
        anything else changes nothing. Any thread. */
    void release (void* data);

    /** Blocks not handed out. Any thread. */
    int freeCount() const;

    /** The number of blocks, or -1 while the block size is 0. Any thread. */
    int capacity() const;

    bool isValid() const noexcept { return region != nullptr; }
    std::uint64_t totalSize() const noexcept { return totalBytes; }
    std::uint64_t blockSize() const;

    /** The region's length: the usable size plus a header and spare bytes for each of the 1000 blocks it
        may hold. */
    std::uint64_t regionSize() const noexcept { return regionBytes; }

    /** The backing file of a mapped pool. */
    const juce::File& getFile() const noexcept { return file; }

    static constexpr int maxBlocks = 1000;
    static constexpr std::uint64_t headerBytes = 16;
    static constexpr std::uint64_t spareBytes = 64; // after each block's data

private:
    void partition(); // with the lock held
    std::uint64_t stride() const noexcept { return headerBytes + blockBytes + spareBytes; }
    void push (std::uint8_t* header) noexcept;
    bool makeBackingFile (FileWrites writes);
    bool makeOwnFile (const juce::File& folder);
    bool closeDescriptor(); // always false

    mutable std::mutex lock;
    std::uint8_t* freeHead = nullptr; // a block's header; its first link word names the next free block
    std::uint8_t* region = nullptr;
    FrameStorage storage;
    std::unique_ptr<std::uint8_t[]> heapMemory;
    juce::File file;
    int descriptor = -1; // the mapped file, held open with its lock while mapped
    bool deleteFileOnDestroy = false;
    int blockCount = -1;
    int used = 0;
    const std::uint64_t totalBytes;
    std::uint64_t blockBytes;
    const std::uint64_t regionBytes;
    std::vector<bool> handedOut; // per block, sized once for maxBlocks

    JUCE_LEAK_DETECTOR (FrameBlockPool)
};

} // namespace video
