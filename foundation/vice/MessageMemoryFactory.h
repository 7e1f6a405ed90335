#pragma once

#include <cstddef>
#include <memory>

namespace juce
{

/** Where the memory of every message posted to the message thread comes from while one is installed.

    JUCE's own message classes allocate from the heap; the system's message classes (the posted messages of
    vice::MessageListener, the property-value deliveries, the thread-safe updaters) declare a class-level
    operator new and delete that call allocateMessage and releaseMessage, so they draw on the installed
    factory. The installed factory lives until process exit, after every static holder of messages has
    released them, so no message outlives the memory it came from. */
class MessageMemoryFactory
{
public:
    virtual ~MessageMemoryFactory() = default;

    /** A block of exactly size bytes. Any thread. */
    virtual void* allocate (std::size_t size) = 0;

    /** Takes back a block that allocate handed out and answers true; a pointer it never handed out is
        left alone (neither freed nor kept) and the answer is false. Any thread. */
    virtual bool release (void* block) = 0;

    /** Frees the blocks not in use; blocks in use stay valid. Any thread. */
    virtual void purge() = 0;

    /** Installs the factory (null removes the installed one) and returns the one installed before, which
        the caller then owns. Install before the first message is made and replace only while no message of
        the old factory is alive. Main thread. */
    static std::unique_ptr<MessageMemoryFactory> install (std::unique_ptr<MessageMemoryFactory> factory);

    /** The installed factory, or null. Any thread. */
    static MessageMemoryFactory* getInstalled() noexcept;

    /** Memory for one message: from the installed factory, else from the heap. Any thread. */
    static void* allocateMessage (std::size_t size);

    /** Gives one message's memory back: to the installed factory when it handed it out, else to the heap,
        where it came from. Any thread. */
    static void releaseMessage (void* block) noexcept;
};

} // namespace juce
