#pragma once

#include <juce_events/juce_events.h>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace program
{

/** One running instance of the program per user. The first start holds an exclusive flock on a lock file
    and listens on a Unix socket beside it; a later start finds the lock taken, hands its arguments to the
    first through the socket (each followed by a NUL) and ends. The kernel lets go of the lock when its
    holder ends, also after a crash; a socket left behind is replaced by the next first start. The folder is
    $XDG_RUNTIME_DIR, or without it a folder of the user's own (0700, named with the uid) under the
    temporary folder. Only peers of the same user are heard, and a message over kMaximumMessageBytes is
    dropped. Message thread, unless a declaration says otherwise. */
class SingleInstance
{
public:
    /** What claiming found. */
    enum class Claim
    {
        first,      ///< this process holds the lock (and listens when the socket could be made)
        handedOver, ///< another process holds it and took the arguments
        failed,     ///< another process holds it but did not take the arguments
        unavailable ///< no safe folder or no lock file: the check was not made
    };

    /** The largest message a later start may send. */
    static constexpr size_t kMaximumMessageBytes = 64 * 1024;

    /** How long a later start tries to reach the first one (which may still be making its socket). */
    static constexpr int kHandOverLimitMs = 5000;

    /** The folder of the lock and the socket: $XDG_RUNTIME_DIR when it names a folder, else the temporary
        folder's child "selkirt-<uid>", made 0700 and refused (an empty file) unless it is a real folder of
        this user that no one else may enter. Any thread. */
    static juce::File getRuntimeFolder();

    /** Names the lock file and the socket after the name (an application id); nothing is opened yet. */
    explicit SingleInstance (const juce::String& name, const juce::File& folder = getRuntimeFolder());

    /** Stops listening, removes the socket this process made and lets go of the lock. */
    ~SingleInstance();

    SingleInstance (const SingleInstance&) = delete;
    SingleInstance& operator= (const SingleInstance&) = delete;

    /** Takes the lock, or hands the arguments to its holder and waits until it has read them. Any thread,
        once. */
    Claim claim (const juce::StringArray& arguments);

    /** From now on the arguments of every later start reach the callback on the message thread. A thread
        of its own takes the later starts' connections and reads them, so that a later start is answered
        while the message thread is busy. Nothing unless this process holds the lock and its socket. */
    void listen (std::function<void (const juce::StringArray& arguments)> onArguments);

    /** Whether this process holds the lock. Any thread. */
    bool holdsLock() const noexcept { return lockFd >= 0; }

    /** The lock file and the socket. Any thread. */
    const juce::File& getLockFile() const noexcept { return lockFile; }
    const juce::File& getSocketFile() const noexcept { return socketFile; }

    /** The arguments as one command line: each one that holds a blank or a quote in double quotes, inner
        double quotes and backslashes escaped by a backslash. Any thread. */
    static juce::String joinCommandLine (const juce::StringArray& arguments);

    /** The arguments of a command line joinCommandLine made (or JUCE's joined form), unquoted. Any thread. */
    static juce::StringArray splitCommandLine (const juce::String& commandLine);

    /** The arguments of one message: the NUL-terminated texts, as UTF-8. Any thread. */
    static juce::StringArray decodeMessage (const std::vector<char>& bytes);

private:
    struct Connection
    {
        std::vector<char> bytes;
    };

    void makeSocket();
    // The listener thread's: it alone takes and reads the connections.
    void serve();
    void acceptConnections();
    void readConnection (int fd);
    void closeConnection (int fd);
    Claim handOver (const juce::StringArray& arguments) const;

    juce::File lockFile, socketFile;
    int lockFd = -1;
    int listenFd = -1;
    int stopFd = -1;
    std::thread listener;
    std::map<int, Connection> connections; // the listener's own
    std::function<void (const juce::StringArray&)> deliver;
    std::shared_ptr<bool> aliveToken = std::make_shared<bool> (true);

    JUCE_LEAK_DETECTOR (SingleInstance)
};

} // namespace program
