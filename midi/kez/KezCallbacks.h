#pragma once

/** What the tablet link library calls back, on threads of its own. The program hands it one through the
    library's setKezCallbacks entry. */
class KezCallbacks
{
public:
    virtual ~KezCallbacks() = default;

    /** One complete MIDI message of the accepted tablet: 1 to 3 bytes, or one sysex. */
    virtual void midiReceived (const unsigned char* data, int size) = 0;

    /** A tablet was attached; its name and identifier are readable now. True takes it. Blocks until the
        program has decided. */
    virtual bool deviceConnected() = 0;

    /** The library wants the program to call disconnectKez. */
    virtual void disconnectRequested() = 0;

    /** The tablet went away, or disconnectKez was called. */
    virtual void deviceDisconnected() = 0;
};
