#include "program/SingleInstance.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>

#if JUCE_LINUX
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace program
{

namespace single_instance_detail
{
#if JUCE_LINUX
    void log (const juce::String& text)
    {
        juce::Logger::writeToLog ("Single instance: " + text + " (" + juce::String (strerror (errno)) + ")");
    }

    /** Fills the address with the path; false when the path does not fit. */
    bool makeAddress (const juce::File& file, sockaddr_un& address)
    {
        const auto path = file.getFullPathName().toStdString();
        address = {};
        address.sun_family = AF_UNIX;

        if (path.size() >= sizeof (address.sun_path))
            return false;

        std::memcpy (address.sun_path, path.c_str(), path.size() + 1);
        return true;
    }

    /** Whether the peer of the connected socket runs as this process's user. */
    bool peerIsThisUser (int fd)
    {
        ucred credentials{};
        socklen_t length = sizeof (credentials);

        if (getsockopt (fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
            return false;

        return credentials.uid == geteuid();
    }

    using Clock = std::chrono::steady_clock;

    int remainingMs (Clock::time_point deadline)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - Clock::now());
        return left.count() > 0 ? static_cast<int> (left.count()) : 0;
    }
#endif
} // namespace single_instance_detail

juce::File SingleInstance::getRuntimeFolder()
{
#if JUCE_LINUX
    if (const char* runtime = std::getenv ("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != 0)
    {
        const juce::File folder (juce::String::fromUTF8 (runtime));
        if (juce::File::isAbsolutePath (folder.getFullPathName()) && folder.isDirectory())
            return folder;
    }

    // Without a runtime folder (containers, a headless run) a folder of the user's own under the temporary
    // folder; one made by someone else, a link or one others may enter is not used.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("selkirt-" + juce::String (static_cast<int> (geteuid())));
    const auto path = folder.getFullPathName().toStdString();

    if (mkdir (path.c_str(), 0700) != 0 && errno != EEXIST)
    {
        single_instance_detail::log ("no folder " + folder.getFullPathName());
        return {};
    }

    struct stat status
    {
    };
    if (lstat (path.c_str(), &status) != 0 || !S_ISDIR (status.st_mode) || status.st_uid != geteuid() ||
        (status.st_mode & 077) != 0)
    {
        juce::Logger::writeToLog ("Single instance: the folder " + folder.getFullPathName() +
                                  " is not this user's own; the program does not check for another instance");
        return {};
    }

    return folder;
#else
    return {};
#endif
}

SingleInstance::SingleInstance (const juce::String& name, const juce::File& folder)
{
    if (folder == juce::File())
        return;

    lockFile = folder.getChildFile (name + ".lock");
    socketFile = folder.getChildFile (name + ".socket");
}

SingleInstance::~SingleInstance()
{
#if JUCE_LINUX
    if (listener.joinable())
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write (stopFd, &one, sizeof (one));
        listener.join();
    }
    if (stopFd >= 0)
        close (stopFd);

    while (!connections.empty())
        closeConnection (connections.begin()->first);

    if (listenFd >= 0)
    {
        close (listenFd);
        unlink (socketFile.getFullPathName().toRawUTF8());
    }

    // The socket goes before the lock, so that a next first start never finds ours.
    if (lockFd >= 0)
        close (lockFd);
#endif
}

SingleInstance::Claim SingleInstance::claim (const juce::StringArray& arguments)
{
#if JUCE_LINUX
    if (lockFile == juce::File() || lockFd >= 0)
        return lockFd >= 0 ? Claim::first : Claim::unavailable;

    const auto path = lockFile.getFullPathName().toStdString();
    const int fd = open (path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);

    if (fd < 0)
    {
        single_instance_detail::log ("no lock file " + lockFile.getFullPathName());
        return Claim::unavailable;
    }

    if (flock (fd, LOCK_EX | LOCK_NB) == 0)
    {
        lockFd = fd;
        makeSocket();
        return Claim::first;
    }

    const bool heldElsewhere = errno == EWOULDBLOCK;
    close (fd);

    if (!heldElsewhere)
    {
        single_instance_detail::log ("the lock file cannot be locked");
        return Claim::unavailable;
    }

    return handOver (arguments);
#else
    juce::ignoreUnused (arguments);
    return Claim::unavailable;
#endif
}

void SingleInstance::makeSocket()
{
#if JUCE_LINUX
    sockaddr_un address{};
    if (!single_instance_detail::makeAddress (socketFile, address))
    {
        juce::Logger::writeToLog ("Single instance: the socket's path is too long: " +
                                  socketFile.getFullPathName());
        return;
    }

    // We hold the lock: a socket there is a crashed instance's.
    unlink (address.sun_path);

    listenFd = socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listenFd < 0)
    {
        single_instance_detail::log ("no socket");
        return;
    }

    const auto previousMask = umask (077);
    const bool bound = bind (listenFd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0;
    umask (previousMask);

    if (!bound || ::listen (listenFd, 8) != 0)
    {
        single_instance_detail::log ("the socket " + socketFile.getFullPathName() + " cannot listen");
        close (listenFd);
        listenFd = -1;
    }
#endif
}

SingleInstance::Claim SingleInstance::handOver (const juce::StringArray& arguments) const
{
#if JUCE_LINUX
    using namespace single_instance_detail;

    std::vector<char> message;
    for (const auto& argument : arguments)
    {
        const auto* text = argument.toRawUTF8();
        message.insert (message.end(), text, text + std::strlen (text) + 1);
    }

    if (message.size() > kMaximumMessageBytes)
    {
        juce::Logger::writeToLog ("Single instance: the arguments are too long to hand over");
        return Claim::failed;
    }

    sockaddr_un address{};
    if (!makeAddress (socketFile, address))
        return Claim::failed;

    const auto deadline = Clock::now() + std::chrono::milliseconds (kHandOverLimitMs);

    // The first instance may hold the lock and not listen yet: it is tried again until the deadline.
    int fd = -1;
    for (;;)
    {
        fd = socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return Claim::failed;
        if (connect (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0)
            break;

        close (fd);
        fd = -1;
        if (remainingMs (deadline) == 0)
        {
            log ("the running instance does not answer on " + socketFile.getFullPathName());
            return Claim::failed;
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }

    if (!peerIsThisUser (fd))
    {
        close (fd);
        return Claim::failed;
    }

    size_t sent = 0;
    while (sent < message.size())
    {
        const auto written = send (fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (written <= 0)
        {
            close (fd);
            return Claim::failed;
        }
        sent += static_cast<size_t> (written);
    }
    shutdown (fd, SHUT_WR);

    // The first instance closes its end once it has read the whole message.
    bool closedByPeer = false;
    while (!closedByPeer)
    {
        pollfd entry{fd, POLLIN, 0};
        if (poll (&entry, 1, remainingMs (deadline)) <= 0)
            break;

        std::array<char, 64> ignored{};
        const auto got = read (fd, ignored.data(), ignored.size());
        closedByPeer = got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN);
    }

    close (fd);
    return closedByPeer ? Claim::handedOver : Claim::failed;
#else
    juce::ignoreUnused (arguments);
    return Claim::failed;
#endif
}

void SingleInstance::listen (std::function<void (const juce::StringArray&)> onArguments)
{
    deliver = std::move (onArguments);

#if JUCE_LINUX
    if (listenFd < 0 || listener.joinable())
        return;

    stopFd = eventfd (0, EFD_CLOEXEC);
    if (stopFd < 0)
    {
        single_instance_detail::log ("later starts cannot be heard");
        return;
    }
    listener = std::thread ([this] { serve(); });
#endif
}

void SingleInstance::serve()
{
#if JUCE_LINUX
    pthread_setname_np (pthread_self(), "SingleInstance");
    std::vector<pollfd> watched;

    for (;;)
    {
        watched.clear();
        watched.push_back ({stopFd, POLLIN, 0});
        watched.push_back ({listenFd, POLLIN, 0});
        for (const auto& [fd, connection] : connections)
            watched.push_back ({fd, POLLIN, 0});

        if (poll (watched.data(), watched.size(), -1) < 0)
        {
            if (errno == EINTR)
                continue;
            single_instance_detail::log ("later starts are no longer heard");
            return;
        }

        if (watched[0].revents != 0)
            return;
        if (watched[1].revents != 0)
            acceptConnections();
        for (size_t i = 2; i < watched.size(); ++i)
            if (watched[i].revents != 0)
                readConnection (watched[i].fd);
    }
#endif
}

void SingleInstance::acceptConnections()
{
#if JUCE_LINUX
    for (;;)
    {
        const int fd = accept4 (listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;

        // Another user's process may reach the socket only through a folder it should not enter: it is
        // not heard.
        if (!single_instance_detail::peerIsThisUser (fd))
        {
            close (fd);
            continue;
        }

        connections[fd] = {};
    }
#endif
}

void SingleInstance::readConnection (int fd)
{
#if JUCE_LINUX
    const auto found = connections.find (fd);
    if (found == connections.end())
        return;

    auto& bytes = found->second.bytes;
    std::array<char, 4096> chunk{};

    for (;;)
    {
        const auto got = read (fd, chunk.data(), chunk.size());

        if (got > 0)
        {
            bytes.insert (bytes.end(), chunk.data(), chunk.data() + got);

            // An oversized message is dropped whole: nothing of it is opened.
            if (bytes.size() > kMaximumMessageBytes)
            {
                closeConnection (fd);
                return;
            }
            continue;
        }

        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EAGAIN)
            return;

        // The end of the message (or a broken peer, whose message is not trusted).
        const auto arguments = got == 0 ? decodeMessage (bytes) : juce::StringArray();
        const bool complete = got == 0;
        closeConnection (fd);

        // Delivered on the message thread, which alone reads the callback; what the program does with the
        // arguments may run a modal loop.
        if (complete)
            juce::MessageManager::callAsync (
                [alive = std::weak_ptr<bool> (aliveToken), arguments, this]
                {
                    if (alive.lock() != nullptr && deliver)
                        deliver (arguments);
                });
        return;
    }
#else
    juce::ignoreUnused (fd);
#endif
}

void SingleInstance::closeConnection (int fd)
{
#if JUCE_LINUX
    connections.erase (fd);
    close (fd);
#else
    juce::ignoreUnused (fd);
#endif
}

juce::StringArray SingleInstance::decodeMessage (const std::vector<char>& bytes)
{
    juce::StringArray arguments;
    size_t start = 0;

    for (size_t i = 0; i < bytes.size(); ++i)
    {
        if (bytes[i] != 0)
            continue;

        const auto* text = bytes.data() + start;
        const auto length = static_cast<int> (i - start);

        // Text that is not UTF-8 names no file of ours: it is left out.
        if (juce::CharPointer_UTF8::isValidString (text, length))
            arguments.add (juce::String::fromUTF8 (text, length));

        start = i + 1;
    }

    return arguments;
}

juce::String SingleInstance::joinCommandLine (const juce::StringArray& arguments)
{
    juce::StringArray parts;

    for (const auto& argument : arguments)
    {
        if (argument.isNotEmpty() && !argument.containsAnyOf (" \t\"\\"))
        {
            parts.add (argument);
            continue;
        }

        parts.add ("\"" + argument.replace ("\\", "\\\\").replace ("\"", "\\\"") + "\"");
    }

    return parts.joinIntoString (" ");
}

juce::StringArray SingleInstance::splitCommandLine (const juce::String& commandLine)
{
    juce::StringArray arguments;
    juce::String current;
    bool inArgument = false, quoted = false;

    for (auto p = commandLine.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (quoted && c == '\\')
        {
            // Inside quotes a backslash keeps the next quote or backslash as it is.
            auto next = p + 1;
            if (*next == '"' || *next == '\\')
            {
                current << juce::String::charToString (*next);
                ++p;
                continue;
            }
        }

        if (c == '"')
        {
            quoted = !quoted;
            inArgument = true;
            continue;
        }

        if (!quoted && juce::CharacterFunctions::isWhitespace (c))
        {
            if (inArgument)
                arguments.add (current);
            current.clear();
            inArgument = false;
            continue;
        }

        current << juce::String::charToString (c);
        inArgument = true;
    }

    if (inArgument)
        arguments.add (current);

    return arguments;
}

} // namespace program
