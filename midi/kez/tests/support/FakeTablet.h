#pragma once

#include "midi/kez/KezFrames.h"

#include "foundation/tests/support/FakeUsbmuxDaemon.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace usbmux_testing
{

/** The tablet application behind a fake device: takes the tunnel of a "Connect" to the link's port, says
    its name first, then records every frame the library sends and sends what the test tells it. */
class FakeTablet
{
public:
    /** A tablet whose first frame names it; none sends no name. */
    explicit FakeTablet (std::optional<std::string> name);

    /** Closes the tunnel and ends its reader. */
    ~FakeTablet();

    FakeTablet (const FakeTablet&) = delete;
    FakeTablet& operator= (const FakeTablet&) = delete;

    /** The connector for FakeUsbmuxDaemon::attach: takes connections to the link's port only. */
    FakeUsbmuxDaemon::Connector connector();

    /** Bytes sent in place of the name frame when the tunnel opens (malformed first frames). */
    void setFirstBytes (std::vector<std::uint8_t> bytes);

    /** Sends a whole frame, or raw bytes. False when no tunnel is open. Any thread. */
    bool send (const kez_frames::Frame& frame);
    bool sendRaw (const std::vector<std::uint8_t>& bytes);

    /** Sends one MIDI frame with the bytes. */
    bool sendMidi (const std::vector<std::uint8_t>& bytes);

    /** Sends the bytes, then ends the tablet's writing on that same tunnel: the library reads them and then
        the end of the stream. False when no tunnel is open. */
    bool sendAndFinish (const std::vector<std::uint8_t>& bytes);

    /** Stops reading: the library's next send to it fails. */
    void stopReading();

    /** Closes the tunnel from the tablet's side. */
    void close();

    /** Waits until n frames arrived in all; false at the deadline. */
    bool waitForFrames (std::size_t n, std::chrono::milliseconds timeout = std::chrono::seconds (10));

    /** Waits until the tunnel has been opened n times in all; false at the deadline. */
    bool waitForConnections (int n, std::chrono::milliseconds timeout = std::chrono::seconds (10));

    /** Waits until the library closed the current tunnel; false at the deadline. */
    bool waitForClosed (std::chrono::milliseconds timeout = std::chrono::seconds (10));

    /** The frames received so far, and whether a length the tablet could not follow arrived. */
    std::vector<kez_frames::Frame> frames();
    bool sawBadLength();

    /** Forgets the frames received so far. */
    void clearFrames();

private:
    void takeTunnel (int socket);
    void read (int socket);
    void endTunnel();
    void endTunnelLocked();

    const std::optional<std::string> name;
    std::mutex lifecycle; // one tunnel taken or ended at a time
    std::mutex lock;
    std::condition_variable changed;
    std::optional<std::vector<std::uint8_t>> firstBytes;
    std::vector<kez_frames::Frame> received;
    int tunnel = -1;
    int connections = 0;
    bool open = false;
    bool badLength = false;
    std::thread reader;
};

} // namespace usbmux_testing
