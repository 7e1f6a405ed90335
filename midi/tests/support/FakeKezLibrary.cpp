// A stand-in for the tablet link library: exports the eighteen entries (one left out when built
// without getDeviceType), records every call and fires the callbacks on threads of its own.

#include "midi/tests/support/FakeKezLibrary.h"

#include <cstdarg>
#include <cstdio>

namespace
{
// The exported functions take no context argument, so all of them reach this one object.
fake_kez::Control control;

// Declared separately to carry the format attribute, which makes the compiler check the arguments
// against the format string.
std::string describe (const char* format, ...) __attribute__ ((format (printf, 1, 2)));
std::string describe (const char* format, ...)
{
    char text[512];
    va_list arguments;
    va_start (arguments, format);
    // Writes at most 511 characters and the terminator; a longer text is cut, not overrun.
    std::vsnprintf (text, sizeof (text), format, arguments);
    va_end (arguments);
    return text;
}
// %g drops trailing zeros, so a bpm of 120.0 for deck 1 is recorded as "bpm 1 120".
int recordDeckValue (const char* what, int deck, float value)
{
    control.record (describe ("%s %d %g", what, deck, static_cast<double> (value)));
    return 0;
}
} // namespace

extern "C"
{
    fake_kez::Control* fakeKezControl()
    {
        return &control;
    }

    void initKez()
    {
        control.record ("initKez");
    }
    // Returns only when the callback threads have finished, so a callback must not wait for
    // something its caller does after this.
    void deleteKez()
    {
        control.record ("deleteKez");
        control.joinThreads();
    }
    int waitForIPadConnection()
    {
        // Recorded before the lock is taken, because record() locks the same mutex, which is not
        // recursive. It also lets a test see the call while it is still held.
        control.record ("waitForIPadConnection");
        std::unique_lock held (control.lock);
        control.changed.wait (held, [] { return !control.holdWaits; });
        return 0;
    }
    void disconnectKez()
    {
        control.record ("disconnectKez");
    }
    int sendMidiSysexFx (const char* name, int value, int deck)
    {
        control.record (describe ("fx '%s' %d %d", name, value, deck));
        return 0;
    }
    int sendMidiSysexTitle (const char* text, int slot)
    {
        control.record (describe ("title '%s' %d", text, slot));
        return 0;
    }
    int sendMidiSysexBpm (int deck, float value)
    {
        return recordDeckValue ("bpm", deck, value);
    }
    int sendMidiSysexTotalTime (int deck, float value)
    {
        return recordDeckValue ("total", deck, value);
    }
    int sendMidiSysexPitch (int deck, float value)
    {
        return recordDeckValue ("pitch", deck, value);
    }
    int sendMidiSysexElapsedTime (int deck, float value)
    {
        return recordDeckValue ("elapsed", deck, value);
    }
    // The locator comes before the deck, here and in the record.
    int sendMidiSysexLocatorTime (int locator, int deck, float value)
    {
        control.record (describe ("locatorTime %d %d %g", locator, deck, static_cast<double> (value)));
        return 0;
    }
    int sendMidiSysexLocatorLength (int locator, int deck, float value)
    {
        control.record (describe ("locatorLength %d %d %g", locator, deck, static_cast<double> (value)));
        return 0;
    }
    // Each byte follows as two hex digits: the bytes 1 and 255 for deck 0 give "peaks 2 0 01 ff".
    int sendMidiSysexPeaks (const unsigned char* data, int size, int deck)
    {
        std::string bytes;
        for (int i = 0; i < size; ++i)
            bytes += describe (" %02x", data[i]);
        control.record (describe ("peaks %d %d%s", size, deck, bytes.c_str()));
        return 0;
    }
    // Reads exactly three bytes, so data must hold that many even for a shorter message.
    int sendMidiMessage (const unsigned char* data)
    {
        control.record (describe ("midi %02x %02x %02x", data[0], data[1], data[2]));
        return 0;
    }
    void setKezCallbacks (KezCallbacks* callbacks)
    {
        {
            // The inner block frees the lock before record() takes it again. Only the pointer is
            // kept, so the callbacks must stay alive until another pointer or null is set.
            const std::lock_guard held (control.lock);
            control.callbacks = callbacks;
        }
        control.record (callbacks != nullptr ? "setKezCallbacks set" : "setKezCallbacks null");
    }
    const char* getDeviceName()
    {
        // Hands out the pointer the test has set, null by default.
        return control.name;
    }
    const char* getDeviceId()
    {
        return control.id;
    }
#ifndef FAKE_KEZ_WITHOUT_DEVICE_TYPE
    int getDeviceType()
    {
        return control.type;
    }
#endif
}
