#pragma once

#include "midi/kez/KezCallbacks.h"

/** The types of the eighteen functions the tablet link library exports under plain, unmangled names, in
    the order the program looks them up. Results of the senders are 0 when sent, -1 when not. */
extern "C"
{
    using KezInitFunction = void (*)();
    using KezDeleteFunction = void (*)();
    using KezWaitForConnectionFunction = int (*)();
    using KezDisconnectFunction = void (*)();
    using KezSendFxFunction = int (*) (const char* name, int value, int deck);
    using KezSendTitleFunction = int (*) (const char* text, int slot);
    using KezSendDeckValueFunction = int (*) (int deck, float value);
    using KezSendLocatorFunction = int (*) (int locator, int deck, float seconds);
    using KezSendPeaksFunction = int (*) (const unsigned char* data, int size, int deck);
    using KezSendMidiFunction = int (*) (const unsigned char* threeBytes);
    using KezSetCallbacksFunction = void (*) (KezCallbacks* callbacks);
    using KezGetTextFunction = const char* (*)();
    using KezGetTypeFunction = int (*)();
}

namespace kez_entries
{
/** The exported names, in lookup order. */
inline constexpr const char* names[] = {"initKez",
                                        "deleteKez",
                                        "waitForIPadConnection",
                                        "disconnectKez",
                                        "sendMidiSysexFx",
                                        "sendMidiSysexTitle",
                                        "sendMidiSysexBpm",
                                        "sendMidiSysexTotalTime",
                                        "sendMidiSysexPitch",
                                        "sendMidiSysexElapsedTime",
                                        "sendMidiSysexLocatorTime",
                                        "sendMidiSysexLocatorLength",
                                        "sendMidiSysexPeaks",
                                        "sendMidiMessage",
                                        "setKezCallbacks",
                                        "getDeviceName",
                                        "getDeviceId",
                                        "getDeviceType"};
} // namespace kez_entries
