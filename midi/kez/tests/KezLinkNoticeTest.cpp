/*
 * Feeds hand-made device notices straight into the link's hubEvent and watches the outcome from
 * outside, through the fake daemon's connect count and the captured error output. An added device
 * has to bring about a first try before the unknown notice goes in; a further try after it then
 * shows that the device was not dropped.
 */
#include "midi/kez/KezLink.h"
#include "foundation/tests/support/FakeUsbmuxDaemon.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace
{
using namespace std::chrono_literals;

struct Quiet : KezCallbacks
{
    void midiReceived (const unsigned char*, int) override {}
    bool deviceConnected() override { return true; }
    void disconnectRequested() override {}
    void deviceDisconnected() override {}
};

usbmuxd_event_t notice (int kind, std::uint32_t handle)
{
    usbmuxd_event_t event{};
    event.event = kind;
    event.device.handle = handle;
    std::strcpy (event.device.udid, "udid-5");
    return event;
}

TEST (KezLink, ANoticeOfAKindItDoesNotKnowLeavesTheDeviceAttachedAndIsNamedInTheErrorOutput)
{
    // Device 5 is unknown to the hub, so each try to reach it fails and the link tries again a second later.
    usbmux_testing::FakeUsbmuxDaemon daemon;
    Quiet callbacks;
    kez_link::Link link;
    link.setCallbacks (&callbacks);
    ASSERT_TRUE (daemon.waitForListeners (1));
    const auto added = notice (UE_DEVICE_ADD, 5);
    kez_link::Link::hubEvent (&added, &link);
    link.waitForConnection();
    // One deadline serves both waiting loops, so together they spin for 30 seconds at most.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (daemon.connectCount() < 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_GE (daemon.connectCount(), 1) << "the first try";

    testing::internal::CaptureStderr();
    // UE_DEVICE_PAIRED is 3 in usbmuxd.h, so the kind sent is 7, the number looked for in the log.
    const auto unknown = notice (UE_DEVICE_PAIRED + 4, 5);
    kez_link::Link::hubEvent (&unknown, &link);
    const auto logged = testing::internal::GetCapturedStderr();
    EXPECT_NE (logged.find ("notice 7 about device 5"), std::string::npos) << logged;

    // Read after hubEvent has returned, so a try counted before the notice cannot end the next
    // loop.
    const auto tries = daemon.connectCount();
    while (daemon.connectCount() <= tries && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_GT (daemon.connectCount(), tries) << "still attached, so tried again";
    // Takes the pointer back while both objects live; the link, declared last, is destroyed before
    // the callbacks.
    link.setCallbacks (nullptr);
}

} // namespace
