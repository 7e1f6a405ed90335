#pragma once

#include <juce_events/juce_events.h>

#include <memory>

namespace maquillage
{

/** What a widget posts to itself through its juce::MessageListener base to finish a change on the message
    thread: a kind the widget class defines (0 asks for a repaint), an integer and a payload the message owns.
    The payload is freed with the message, also when the widget went before the message arrived and JUCE
    drops it undelivered. Its memory comes from the installed message memory factory. Any thread. */
class WidgetMessage final : public juce::Message
{
public:
    /** A message without a payload. */
    explicit WidgetMessage (int messageKind, juce::int64 messageInteger = 0) noexcept
        : kind (messageKind), integer (messageInteger)
    {
    }

    /** A message owning the payload. */
    template <typename Payload>
    WidgetMessage (int messageKind, juce::int64 messageInteger, std::unique_ptr<Payload> owned) noexcept
        : kind (messageKind), integer (messageInteger), payload (owned.release()),
          freePayload (&free<Payload>)
    {
    }

    ~WidgetMessage() override
    {
        if (freePayload != nullptr)
            freePayload (payload);
    }

    /** The payload when it is of that type, else null. */
    template <typename Payload> const Payload* getPayload() const noexcept
    {
        return freePayload == &free<Payload> ? static_cast<const Payload*> (payload) : nullptr;
    }

    /** Memory from the installed message memory factory, else from the heap. */
    static void* operator new (std::size_t size);

    /** Gives the memory back to where it came from. */
    static void operator delete (void* block) noexcept;

    /** The operation, defined by the widget class. */
    const int kind;

    /** The operation's integer argument. */
    const juce::int64 integer;

private:
    template <typename Payload> static void free (void* owned) noexcept
    {
        delete static_cast<Payload*> (owned);
    }

    void* payload = nullptr;
    void (*freePayload) (void*) noexcept = nullptr;

    JUCE_DECLARE_NON_COPYABLE (WidgetMessage)
};

} // namespace maquillage
