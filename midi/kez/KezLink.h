#pragma once

#include "midi/kez/KezCallbacks.h"
#include "midi/kez/KezFrames.h"

#include <usbmuxd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kez_link
{

/** The tablet link behind the library's entries: follows the device hub's attach and detach notices,
    connects to the tablet port of one attached device at a time, offers it to the program through
    deviceConnected, delivers its MIDI and sends the program's frames. Its thread "KezLink" does all
    connecting, reading and calling back; libusbmuxd's notice thread only queues notices. */
class Link
{
public:
    /** Subscribes to the device hub and starts the link's thread. Any thread. */
    Link();

    /** Unsubscribes, ends the link's thread and closes the tunnel without calling back. Any thread but the
        link's. */
    ~Link();

    /** Offers the next attached tablet to the program; returns at once. Any thread, also inside a callback.
     */
    void waitForConnection();

    /** Closes the tablet's tunnel, if any, and reports deviceDisconnected once on the link's thread;
        returns at once. Any thread. */
    void disconnect();

    /** Sends one whole frame to the accepted tablet; 0 when sent, -1 when there is none, the frame is empty
        (too long) or the send failed (the tunnel then closes and the link's thread reports it). The
        program's MIDI thread. */
    int send (const std::vector<std::uint8_t>& frame);

    /** Sets what is called back; after null has returned no callback runs. Any thread. */
    void setCallbacks (KezCallbacks* callbacks);

    /** The offered tablet's name (null when it gave none), its device UDID, and 0 for USB or 1 for a
        network connection (-1 when none was offered). Valid until the next tablet is offered. Any thread,
        meant for deviceConnected. */
    const char* getDeviceName();
    const char* getDeviceId();
    int getDeviceType();

    /** Follows one notice of the device hub: attached, detached or paired; any other notice changes
        nothing and is named in the error output. libusbmuxd's notice thread (or any thread, for a notice
        the hub library does not pass on). */
    static void hubEvent (const usbmuxd_event_t* event, void* context);

private:
    struct Device
    {
        std::uint32_t handle = 0;
        std::string udid;
        int type = 0;
        bool refused = false;
        std::chrono::steady_clock::time_point nextAttempt{};
    };

    void run();
    void attempt (const Device& device);
    void readTunnel();
    void closeTunnel (bool report);
    void handleFrame (const kez_frames::Frame& frame);
    void wake();
    void drainWake();
    int pollTimeoutLocked (std::chrono::steady_clock::time_point now) const;

    template <typename Call> bool withCallbacks (Call&& call);

    // Guarded by lock: the hub's devices in attach order and what the program asked.
    std::mutex lock;
    std::vector<Device> devices;
    std::optional<std::uint32_t> currentHandle;
    bool waiting = false;
    bool disconnectAsked = false;
    bool currentDetached = false;
    bool quitting = false;

    // The tunnel: written by the link's thread, used by senders under sendLock.
    std::mutex sendLock;
    int tunnel = -1;
    std::atomic<bool> accepted{false};
    kez_frames::Assembler assembler;

    // What is called back, and how many calls are running.
    std::mutex callbackLock;
    std::condition_variable callbacksIdle;
    KezCallbacks* callbacks = nullptr;
    int callsRunning = 0;

    std::mutex infoLock;
    std::string deviceName, deviceId;
    bool hasName = false, hasDevice = false;
    int deviceType = -1;

    int wakeFd = -1;
    usbmuxd_subscription_context_t subscription = nullptr;
    std::thread thread;
};

} // namespace kez_link
