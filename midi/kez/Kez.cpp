// The tablet link library's entries: plain C functions the program looks up by name after loading Kez.so.
// Each one reaches the one link that initKez made and deleteKez ends.

#include "midi/kez/KezEntries.h"
#include "midi/kez/KezLink.h"

#include <memory>
#include <shared_mutex>

namespace
{
// Entries that use the link hold this shared, so they can overlap; initKez and deleteKez take it
// exclusively to change the pointer.
std::shared_mutex linkLock;
std::unique_ptr<kez_link::Link> theLink;

// The fallback has the call's own result type, which can't be void, so lambdas with nothing to
// report return 0.
template <typename Call>
auto withLink (Call&& call, decltype (call (std::declval<kez_link::Link&>())) otherwise)
{
    std::shared_lock<std::shared_mutex> g (linkLock);
    return theLink != nullptr ? call (*theLink) : otherwise;
}

// A body over maxBodySize makes finish() return an empty frame, which Link::send turns into -1.
// finish() also moves the bytes out, so a writer serves for one frame.
int sendFrame (kez_frames::Writer& writer)
{
    auto frame = writer.finish();
    return withLink ([&frame] (kez_link::Link& l) { return l.send (frame); }, -1);
}

int sendDeckValue (kez_frames::Kind kind, int deck, float value)
{
    kez_frames::Writer w (kind);
    w.i32 (deck).f32 (value);
    return sendFrame (w);
}

int sendLocator (kez_frames::Kind kind, int locator, int deck, float seconds)
{
    kez_frames::Writer w (kind);
    w.i32 (locator).i32 (deck).f32 (seconds);
    return sendFrame (w);
}

// A std::string_view can't be built from a null char pointer, so null is replaced before
// Writer::text sees it.
const char* orEmpty (const char* text)
{
    return text != nullptr ? text : "";
}
} // namespace

#define KEZ_EXPORT extern "C" __attribute__ ((visibility ("default")))

KEZ_EXPORT void initKez()
{
    std::unique_lock<std::shared_mutex> g (linkLock);
    if (theLink == nullptr)
        theLink = std::make_unique<kez_link::Link>();
}

KEZ_EXPORT void deleteKez()
{
    std::unique_ptr<kez_link::Link> ending;
    {
        std::unique_lock<std::shared_mutex> g (linkLock);
        // Only the pointer is taken under the lock. Link's destructor joins its thread, which may
        // be inside a callback that calls an entry here; holding the lock through the join would
        // deadlock the two.
        ending = std::move (theLink);
    }
    ending.reset();
}

// Returns at once despite its name: 0 means the link now looks for a tablet, and deviceConnected
// announces one later.
KEZ_EXPORT int waitForIPadConnection()
{
    return withLink (
        [] (kez_link::Link& l)
        {
            l.waitForConnection();
            return 0;
        },
        -1);
}

// The link's thread does the closing and then calls deviceDisconnected, even if no tunnel was
// open. The search stops too, until waitForIPadConnection is called again.
KEZ_EXPORT void disconnectKez()
{
    withLink (
        [] (kez_link::Link& l)
        {
            l.disconnect();
            return 0;
        },
        -1);
}

KEZ_EXPORT int sendMidiSysexFx (const char* name, int value, int deck)
{
    kez_frames::Writer w (kez_frames::Kind::effect);
    w.text (orEmpty (name)).i32 (value).i32 (deck);
    return sendFrame (w);
}

KEZ_EXPORT int sendMidiSysexTitle (const char* text, int slot)
{
    kez_frames::Writer w (kez_frames::Kind::title);
    w.i32 (slot).text (orEmpty (text));
    return sendFrame (w);
}

KEZ_EXPORT int sendMidiSysexBpm (int deck, float bpm)
{
    return sendDeckValue (kez_frames::Kind::bpm, deck, bpm);
}

KEZ_EXPORT int sendMidiSysexTotalTime (int deck, float seconds)
{
    return sendDeckValue (kez_frames::Kind::totalTime, deck, seconds);
}

KEZ_EXPORT int sendMidiSysexPitch (int deck, float pitch)
{
    return sendDeckValue (kez_frames::Kind::pitch, deck, pitch);
}

KEZ_EXPORT int sendMidiSysexElapsedTime (int deck, float seconds)
{
    return sendDeckValue (kez_frames::Kind::elapsedTime, deck, seconds);
}

KEZ_EXPORT int sendMidiSysexLocatorTime (int locator, int deck, float seconds)
{
    return sendLocator (kez_frames::Kind::locatorTime, locator, deck, seconds);
}

KEZ_EXPORT int sendMidiSysexLocatorLength (int locator, int deck, float seconds)
{
    return sendLocator (kez_frames::Kind::locatorLength, locator, deck, seconds);
}

KEZ_EXPORT int sendMidiSysexPeaks (const unsigned char* data, int size, int deck)
{
    // Checked before the cast, which would turn -1 into 4294967295. Kind, deck and count take 9
    // bytes of the body, so at most 65536 - 9 = 65527 peak bytes fit.
    if (size < 0 || (data == nullptr && size > 0))
        return -1;
    kez_frames::Writer w (kez_frames::Kind::peaks);
    w.i32 (deck).u32 (static_cast<std::uint32_t> (size)).raw (data, static_cast<std::size_t> (size));
    return sendFrame (w);
}

KEZ_EXPORT int sendMidiMessage (const unsigned char* threeBytes)
{
    if (threeBytes == nullptr)
        return -1;
    kez_frames::Writer w (kez_frames::Kind::midi);
    // Three bytes are read whatever the status, so the caller's buffer must hold three even for a
    // shorter message.
    w.raw (threeBytes, 3);
    return sendFrame (w);
}

// Needs initKez first, as without a link the pointer is dropped. Passing null waits for running
// callbacks to return, except on the link's own thread.
KEZ_EXPORT void setKezCallbacks (KezCallbacks* callbacks)
{
    withLink (
        [callbacks] (kez_link::Link& l)
        {
            l.setCallbacks (callbacks);
            return 0;
        },
        -1);
}

// The text belongs to the link: copy it before another tablet or deleteKez replaces it. Null means
// no link or no valid name received.
KEZ_EXPORT const char* getDeviceName()
{
    return withLink ([] (kez_link::Link& l) { return l.getDeviceName(); },
                     static_cast<const char*> (nullptr));
}

KEZ_EXPORT const char* getDeviceId()
{
    return withLink ([] (kez_link::Link& l) { return l.getDeviceId(); }, static_cast<const char*> (nullptr));
}

// 1 is a network connection, 0 any other, -1 no link or no device yet.
KEZ_EXPORT int getDeviceType()
{
    return withLink ([] (kez_link::Link& l) { return l.getDeviceType(); }, -1);
}
