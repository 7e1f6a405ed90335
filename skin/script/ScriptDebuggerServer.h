#pragma once

#include "skin/tree/ScriptEngine.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

namespace maquillage
{

/** The skin script debugger's endpoint: a small HTTP and WebSocket server (RFC 6455, text frames) that
    listens on 127.0.0.1 only. "/json/version" and "/json/list" describe the one debugging target, whose
    socket path carries the inspector protocol of one session at a time (a second client is refused while
    one is connected). Requests whose Host is not the loopback address or "localhost" with the port are
    refused (DNS rebinding), as are socket upgrades that carry a web page's Origin. Its thread only reads
    and queues: the queued messages wait for the script thread (receive), and each arrival calls the
    dispatch handler given at construction. The heads of new connections are read as their bytes come, beside
    the attached session (at most kMaxPendingRequests at once, each within kMaxRequestBytes and
    kRequestDeadlineMs), so a slow client never holds the session up. Malformed requests, binary frames,
   frames above kMaxMessageBytes, unmasked frames or text that is not UTF-8 close the connection. */
class ScriptDebuggerServer : public ScriptDebuggerLink, private juce::Thread
{
public:
    /** The port the debugger listens on unless told otherwise. */
    static constexpr int kDefaultPort = 9222;

    /** The most connections whose request heads are still coming; more are answered 503 and closed. */
    static constexpr size_t kMaxPendingRequests = 8;

    /** The longest a request head may be, and the longest it may take to come (unless told otherwise). */
    static constexpr size_t kMaxRequestBytes = 16384;
    static constexpr int kRequestDeadlineMs = 10000;

    /** The largest message a client may send. */
    static constexpr size_t kMaxMessageBytes = 16 * 1024 * 1024;

    /** A server for the target of the title (the full application name); `messageArrived` is called on
        the server's thread after each message is queued, and must only trigger work elsewhere. Nothing
        listens before start. */
    ScriptDebuggerServer (const juce::String& targetTitle, std::function<void()> messageArrived);

    /** Stops listening and closes every connection. */
    ~ScriptDebuggerServer() override;

    /** Listens on 127.0.0.1 at the port (0: a free one); false, with nothing listening, when the port is
        taken. Message or script thread. */
    bool start (int port);

    /** Closes the listener and every connection and stops the thread. Message or script thread. */
    void stop();

    /** How long a new connection's request head may take to come, from its connection on; a head not
        whole by then is answered 400 and its connection closed. Applies to connections made afterwards.
        Any thread. */
    void setRequestDeadline (int milliseconds) noexcept
    {
        requestDeadlineMs.store (std::max (1, milliseconds));
    }

    /** The port listened on; 0 while stopped. Any thread. */
    int getPort() const noexcept { return boundPort.load(); }

    /** The target's id, the last part of its socket path. Any thread. */
    juce::String getTargetId() const { return targetId; }

    /** Ends the script's pause under way from another thread (a switch-off or a reload is coming): the
        pause loop lets the script go on. Any thread. */
    void requestLeavePause();

    /** Whether a script is paused in the debugger now. Any thread. */
    bool isPaused() const noexcept { return paused.load(); }

    void send (const juce::String& message) override;
    bool receive (juce::String& message, int timeoutMs) override;
    int getSessionNumber() const override { return sessionNumber.load(); }
    bool shouldLeavePause() const override;
    void setPaused (bool isPausedNow) override;

    /** The answer to `Sec-WebSocket-Key` (base-64 SHA-1 of the key and the protocol's GUID). Any thread. */
    static juce::String acceptKeyFor (const juce::String& key);

private:
    struct Request;

    /** A connection whose request head is still coming: the server's thread's own. */
    struct PendingRequest
    {
        int socket = -1;
        juce::MemoryBlock head;
        juce::uint32 deadline = 0;
    };

    /** What a read of a pending head found. */
    enum class HeadState
    {
        incomplete,
        complete,
        refused
    };

    void run() override;
    void acceptConnection();
    HeadState readHead (PendingRequest& pendingRequest);
    void serveNewConnection (int client, const juce::MemoryBlock& head);
    static bool parseRequest (const juce::MemoryBlock& head, Request& request);
    void answer (int client, const juce::String& status, const juce::String& contentType,
                 const juce::String& body);
    bool isAllowedHost (const juce::String& host) const;
    juce::String describeTarget() const;
    void readFromSession();
    bool takeFrames();
    void closeSession (int closeCode);
    bool writeFrame (int opcode, const void* data, size_t size);

    const juce::String title;
    const juce::String targetId;
    const std::function<void()> messageArrived;

    int listener = -1;
    std::vector<PendingRequest> pendingRequests; // the server's thread's
    std::atomic<int> boundPort{0};
    std::atomic<int> requestDeadlineMs{kRequestDeadlineMs};

    // The session's socket: read by the server's thread; written under writeLock by whoever sends.
    std::mutex writeLock;
    int session = -1;
    juce::MemoryBlock incoming;    // bytes of frames not yet taken
    juce::MemoryBlock partMessage; // a fragmented message so far
    bool inFragmentedMessage = false;

    std::mutex queueLock;
    std::condition_variable queued;
    std::deque<juce::String> messages;
    std::atomic<int> sessionNumber{0};
    int sessionsBegun = 0;
    std::atomic<bool> stopping{false};
    std::atomic<int> leaveRequests{0};
    int leaveRequestsAtPause = 0; // the script thread's
    std::atomic<bool> paused{false};

    JUCE_DECLARE_NON_COPYABLE (ScriptDebuggerServer)
};

} // namespace maquillage
