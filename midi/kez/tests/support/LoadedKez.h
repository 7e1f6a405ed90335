/*
 * Opens a shared library and looks up its entries by name into typed function pointers, adding up
 * those it finds. A null handle tells that the library did not open, and a low count in bound that
 * entries are missing. The pointers may be called only while this object lives, because its
 * destructor closes the library.
 */
#pragma once

#include "midi/kez/KezEntries.h"

#include <dlfcn.h>

namespace usbmux_testing
{

/** The built Kez.so, opened the way the program opens it, with its eighteen entries. */
struct LoadedKez
{
    explicit LoadedKez (const char* file)
    {
        // RTLD_NOW resolves the library's undefined functions here, so a missing one fails the
        // open and not a later call. RTLD_LOCAL keeps its symbols out of the lookups of libraries
        // loaded afterwards.
        handle = ::dlopen (file, RTLD_LOCAL | RTLD_NOW);
        if (handle == nullptr)
            return;
        bind (initKez, "initKez");
        bind (deleteKez, "deleteKez");
        bind (waitForIPadConnection, "waitForIPadConnection");
        bind (disconnectKez, "disconnectKez");
        bind (sendMidiSysexFx, "sendMidiSysexFx");
        bind (sendMidiSysexTitle, "sendMidiSysexTitle");
        bind (sendMidiSysexBpm, "sendMidiSysexBpm");
        bind (sendMidiSysexTotalTime, "sendMidiSysexTotalTime");
        bind (sendMidiSysexPitch, "sendMidiSysexPitch");
        bind (sendMidiSysexElapsedTime, "sendMidiSysexElapsedTime");
        bind (sendMidiSysexLocatorTime, "sendMidiSysexLocatorTime");
        bind (sendMidiSysexLocatorLength, "sendMidiSysexLocatorLength");
        bind (sendMidiSysexPeaks, "sendMidiSysexPeaks");
        bind (sendMidiMessage, "sendMidiMessage");
        bind (setKezCallbacks, "setKezCallbacks");
        bind (getDeviceName, "getDeviceName");
        bind (getDeviceId, "getDeviceId");
        bind (getDeviceType, "getDeviceType");
    }

    ~LoadedKez()
    {
        if (handle != nullptr)
            ::dlclose (handle);
    }

    // F is deduced from the member, and the cast takes the type on trust: dlsym knows names only,
    // so each name must be paired with the pointer type of its real signature.
    template <typename F> void bind (F& entry, const char* name)
    {
        entry = reinterpret_cast<F> (::dlsym (handle, name));
        // A missing entry stays null and does not stop the others: with one of the eighteen
        // absent, bound ends at 17.
        bound += entry != nullptr ? 1 : 0;
    }

    // These defaults are in place before the constructor's body runs, so its early return leaves
    // null pointers and a count of 0.
    void* handle = nullptr;
    int bound = 0;
    KezInitFunction initKez = nullptr;
    KezDeleteFunction deleteKez = nullptr;
    KezWaitForConnectionFunction waitForIPadConnection = nullptr;
    KezDisconnectFunction disconnectKez = nullptr;
    KezSendFxFunction sendMidiSysexFx = nullptr;
    KezSendTitleFunction sendMidiSysexTitle = nullptr;
    KezSendDeckValueFunction sendMidiSysexBpm = nullptr, sendMidiSysexTotalTime = nullptr,
                             sendMidiSysexPitch = nullptr, sendMidiSysexElapsedTime = nullptr;
    KezSendLocatorFunction sendMidiSysexLocatorTime = nullptr, sendMidiSysexLocatorLength = nullptr;
    KezSendPeaksFunction sendMidiSysexPeaks = nullptr;
    KezSendMidiFunction sendMidiMessage = nullptr;
    KezSetCallbacksFunction setKezCallbacks = nullptr;
    KezGetTextFunction getDeviceName = nullptr, getDeviceId = nullptr;
    KezGetTypeFunction getDeviceType = nullptr;
};

} // namespace usbmux_testing
