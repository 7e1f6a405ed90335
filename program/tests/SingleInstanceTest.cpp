/*
 * Runs several SingleInstance objects over one temporary folder, whose lock file and Unix socket
 * let one of them be first and hear the arguments of later starts. Claim comes before listen, and
 * later claims run on threads of their own, since what they hand over is heard only when the
 * test's message loop turns. FirstInstance holds that set-up and records each list it hears, while
 * sendRaw writes to the socket directly. Other tests cover a peer of another user, what a crash or
 * a normal end leaves behind, the fallback folder and command line splitting.
 */
#include "program/SingleInstance.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <future>
#include <optional>
#include <vector>

namespace
{

using program::SingleInstance;

/** A first instance listening in a test's runtime folder, and what it heard. */
struct FirstInstance
{
    FirstInstance() : instance ("com.halvorn.test", folder.getFolder())
    {
        EXPECT_EQ (instance.claim ({}), SingleInstance::Claim::first);
        // The callback keeps this object's address, so a FirstInstance has to stay where it was
        // built.
        instance.listen ([this] (const juce::StringArray& arguments) { heard.push_back (arguments); });
    }

    /** A later start's claim, run beside the message loop that the first one needs to answer. */
    SingleInstance::Claim laterStart (const juce::StringArray& arguments)
    {
        // The later instance lives and dies on the worker thread, and the arguments are captured
        // by value, so only the folder is shared with the test.
        auto claimed = std::async (std::launch::async,
                                   [this, arguments]
                                   {
                                       SingleInstance later ("com.halvorn.test", folder.getFolder());
                                       return later.claim (arguments);
                                   });
        // A wait of zero only polls the future, so the message loop can turn between two checks.
        EXPECT_TRUE (testing_support::waitUntil (
            [&claimed] { return claimed.wait_for (std::chrono::seconds (0)) == std::future_status::ready; }));
        // After a timeout above, this still blocks until the claim returns; the failure is already
        // recorded by then.
        return claimed.get();
    }

    /** Sends raw bytes as a peer would, then closes. */
    void sendRaw (const std::vector<char>& bytes)
    {
        const int fd = socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const auto path = instance.getSocketFile().getFullPathName().toStdString();
        // The added 1 copies the ending zero. On Linux sun_path holds 108 bytes with that zero, so
        // the test folder's path has to stay short.
        std::memcpy (address.sun_path, path.c_str(), path.size() + 1);
        // ASSERT leaves only this function, which must return void for it; the calling test goes
        // on.
        ASSERT_EQ (connect (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)), 0);

        // The bytes can be captured by reference because the destructor of a future from
        // std::async waits for its task, even when the wait below gives up.
        auto sender = std::async (std::launch::async,
                                  [fd, &bytes]
                                  {
                                      size_t sent = 0;
                                      // A stream socket may take fewer bytes than offered, so the
                                      // loop goes on from the count already sent.
                                      while (sent < bytes.size())
                                      {
                                          // If the reader has closed its end, MSG_NOSIGNAL turns
                                          // the SIGPIPE that would kill the test program into an
                                          // error, and the loop stops there. That is a normal end
                                          // for a message the first instance drops early.
                                          const auto n = send (fd, bytes.data() + sent, bytes.size() - sent,
                                                               MSG_NOSIGNAL);
                                          if (n <= 0)
                                              break;
                                          sent += static_cast<size_t> (n);
                                      }
                                      close (fd);
                                  });
        EXPECT_TRUE (testing_support::waitUntil (
            [&sender] { return sender.wait_for (std::chrono::seconds (0)) == std::future_status::ready; }));
    }

    // Members are built in the order declared here: instance takes its path from folder, so folder
    // has to come first.
    testing_support::TempDirectory folder;
    SingleInstance instance;
    std::vector<juce::StringArray> heard;
};

} // namespace

TEST (SingleInstance, ALaterStartHandsItsArgumentsToTheFirstOneWhole)
{
    FirstInstance first;
    // Each text tests a way to lose something: blanks could split one, the empty one could vanish
    // and shift the last, and the last mixes a quote with letters outside ASCII. Four texts must
    // arrive as four.
    const juce::StringArray arguments{"/tmp/a pack with blanks.tvnl", "/tmp/second.zip", "", "dé\"jà"};

    EXPECT_EQ (first.laterStart (arguments), SingleInstance::Claim::handedOver);
    // A claim that returned handedOver says nothing yet about the callback, which needs its own
    // wait. The assertion also guards the index below.
    ASSERT_TRUE (testing_support::waitUntil ([&first] { return first.heard.size() == 1; }));
    EXPECT_EQ (first.heard[0], arguments);

    // A start with nothing to open still reaches the first one, with no arguments.
    EXPECT_EQ (first.laterStart ({}), SingleInstance::Claim::handedOver);
    ASSERT_TRUE (testing_support::waitUntil ([&first] { return first.heard.size() == 2; }));
    EXPECT_TRUE (first.heard[1].isEmpty());
}

TEST (SingleInstance, ALaterStartHandsOverWhileTheFirstOnesMessageThreadIsBusy)
{
    // The first one busy (a pack loading at its start, a modal question): its message thread does not turn
    // while the later start waits, longer than the later start would wait.
    FirstInstance first;
    const juce::StringArray arguments{"/tmp/pack.tvnl"};
    // Written out instead of calling laterStart, whose wait would turn the message loop that has
    // to stand still here.
    auto claimed = std::async (std::launch::async,
                               [&first, arguments]
                               {
                                   SingleInstance later ("com.halvorn.test", first.folder.getFolder());
                                   return later.claim (arguments);
                               });
    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop (
        [&claimed] { return claimed.wait_for (std::chrono::seconds (0)) == std::future_status::ready; },
        std::chrono::milliseconds (3 * SingleInstance::kHandOverLimitMs)));
    EXPECT_EQ (claimed.get(), SingleInstance::Claim::handedOver);

    // The arguments reach the first one once its message thread turns again.
    EXPECT_TRUE (first.heard.empty());
    ASSERT_TRUE (testing_support::waitUntil ([&first] { return first.heard.size() == 1; }));
    EXPECT_EQ (first.heard[0], arguments);
}

TEST (SingleInstance, AnOversizedOrUnreadableMessageIsDroppedAndTheNextOneHeard)
{
    FirstInstance first;

    // With the last byte set to zero this is one properly ended text, so its length alone, 10
    // bytes over the limit, can be the reason to drop it.
    std::vector<char> oversized (SingleInstance::kMaximumMessageBytes + 10, 'a');
    oversized.back() = 0;
    first.sendRaw (oversized);

    // Text that is not UTF-8 and a last text without its end name nothing.
    first.sendRaw ({'\xff', '\xfe', 0, 'x', 'y'});
    EXPECT_EQ (first.laterStart ({"/tmp/next.zip"}), SingleInstance::Claim::handedOver);

    // Three messages were sent but two calls are expected: the oversized one makes none, the
    // unreadable one makes a call with an empty list, and the later start makes the second.
    ASSERT_TRUE (testing_support::waitUntil ([&first] { return first.heard.size() >= 2; }));
    // Gives a third call time to show up before the exact count is checked.
    testing_support::drainMessages (std::chrono::milliseconds (50));
    ASSERT_EQ (first.heard.size(), 2u);
    EXPECT_TRUE (first.heard[0].isEmpty());
    EXPECT_EQ (first.heard[1], juce::StringArray ("/tmp/next.zip"));
}

TEST (SingleInstance, APeerOfAnotherUserIsNotHeard)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can run a peer as another user";

    FirstInstance first;
    // Opened up as a careless folder would be: the peer's user is all that is left to check.
    const auto socketPath = first.instance.getSocketFile().getFullPathName().toStdString();
    // Entering the folder needs its execute bit and connecting needs write permission on the
    // socket. Without both the child would fail in connect, and the check of its user would go
    // untested.
    ASSERT_EQ (chmod (first.folder.getFolder().getFullPathName().toRawUTF8(), 0755), 0);
    ASSERT_EQ (chmod (socketPath.c_str(), 0777), 0);

    // Filled in before the fork because making strings allocates: in the child, an allocator lock
    // held by another thread at that moment would never be released.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy (address.sun_path, socketPath.c_str(), socketPath.size() + 1);

    // The child does only what is safe after a fork in a process with threads.
    const pid_t child = fork();
    ASSERT_GE (child, 0);
    if (child == 0)
    {
        // The group goes first, since after setuid the process has no right left to change it.
        // Exit code 2 means the switch failed and 3 that connect did; _exit skips the exit
        // handlers inherited from the test program.
        if (setgid (65534) != 0 || setuid (65534) != 0)
            _exit (2);
        const int fd = socket (AF_UNIX, SOCK_STREAM, 0);
        if (connect (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) != 0)
            _exit (3);
        // The first one may already have closed the connection: that ends the write, not the peer.
        const char message[] = "/tmp/from another user.zip";
        // The size includes the ending zero, so the message is well formed and only its sender's
        // user speaks against it.
        [[maybe_unused]] const auto sent = send (fd, message, sizeof (message), MSG_NOSIGNAL);
        close (fd);
        _exit (0);
    }

    int status = 0;
    // With WNOHANG waitpid returns 0 while the child runs, so the message loop keeps turning, and
    // the child's id once it has ended, which also reaps it.
    ASSERT_TRUE (
        testing_support::waitUntil ([child, &status] { return waitpid (child, &status, WNOHANG) == child; }));
    // The exit code below has a meaning only if the child ended by itself.
    ASSERT_TRUE (WIFEXITED (status)) << "the peer ended by signal " << WTERMSIG (status);
    ASSERT_EQ (WEXITSTATUS (status), 0) << "the peer reached the socket";

    // The user's own next start is heard; the other user's message never was.
    EXPECT_EQ (first.laterStart ({"/tmp/own.zip"}), SingleInstance::Claim::handedOver);
    ASSERT_TRUE (testing_support::waitUntil ([&first] { return !first.heard.empty(); }));
    testing_support::drainMessages (std::chrono::milliseconds (50));
    ASSERT_EQ (first.heard.size(), 1u);
    EXPECT_EQ (first.heard[0], juce::StringArray ("/tmp/own.zip"));
}

TEST (SingleInstance, ALockAndSocketLeftByACrashedInstanceAreTakenOver)
{
    testing_support::TempDirectory folder;
    // This one never claims; it only tells where the lock and the socket belong.
    SingleInstance probe ("com.halvorn.test", folder.getFolder());

    // What a crash leaves: the lock file (the kernel released its lock) and a socket no one listens on.
    {
        const auto lockPath = probe.getLockFile().getFullPathName().toStdString();
        const int lockFd = open (lockPath.c_str(), O_RDWR | O_CREAT, 0600);
        ASSERT_EQ (flock (lockFd, LOCK_EX), 0);
        const int socketFd = socket (AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const auto path = probe.getSocketFile().getFullPathName().toStdString();
        std::memcpy (address.sun_path, path.c_str(), path.size() + 1);
        ASSERT_EQ (bind (socketFd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)), 0);
        // Closing does not remove the bound name from the folder, and a new bind to an existing
        // name fails, so the next instance has to deal with it. Closing the lock's only descriptor
        // releases the lock but keeps the file.
        close (socketFd);
        close (lockFd);
    }
    ASSERT_TRUE (probe.getSocketFile().exists());

    SingleInstance first ("com.halvorn.test", folder.getFolder());
    ASSERT_EQ (first.claim ({}), SingleInstance::Claim::first);
    // An optional tells a callback that never came from one that came with an empty list.
    std::optional<juce::StringArray> heard;
    first.listen ([&heard] (const juce::StringArray& arguments) { heard = arguments; });

    auto later = std::async (std::launch::async,
                             [&folder]
                             {
                                 SingleInstance second ("com.halvorn.test", folder.getFolder());
                                 return second.claim ({"/tmp/x.zip"});
                             });
    ASSERT_TRUE (testing_support::waitUntil ([&heard] { return heard.has_value(); }));
    EXPECT_EQ (later.get(), SingleInstance::Claim::handedOver);
    EXPECT_EQ (*heard, juce::StringArray ("/tmp/x.zip"));
}

TEST (SingleInstance, TheFirstOneGoingFreesTheLockAndRemovesItsSocket)
{
    testing_support::TempDirectory folder;
    juce::File socketFile;
    {
        SingleInstance first ("com.halvorn.test", folder.getFolder());
        ASSERT_EQ (first.claim ({}), SingleInstance::Claim::first);
        socketFile = first.getSocketFile();
        // The word struct is needed because a function of the same name hides the type.
        struct stat status
        {
        };
        ASSERT_EQ (stat (socketFile.getFullPathName().toRawUTF8(), &status), 0);
        EXPECT_TRUE (S_ISSOCK (status.st_mode));
        // The mask 077 keeps the bits of group and others, for example 0755 would leave 055; all
        // must be clear.
        EXPECT_EQ (status.st_mode & 077, 0u) << "only the user may connect";
    }
    EXPECT_FALSE (socketFile.exists());

    // A lock still held would make this claim end as something other than first.
    SingleInstance next ("com.halvorn.test", folder.getFolder());
    EXPECT_EQ (next.claim ({}), SingleInstance::Claim::first);
}

TEST (SingleInstance, WithoutARuntimeFolderAFolderOfTheUsersOwnIsUsed)
{
    // Copied before unsetenv, which may invalidate the pointer from getenv. An unset variable
    // gives an empty string.
    const juce::String previous (std::getenv ("XDG_RUNTIME_DIR"));
    unsetenv ("XDG_RUNTIME_DIR");
    const auto folder = SingleInstance::getRuntimeFolder();
    // Put back before the first ASSERT, which could leave the test early and let later tests run
    // without the variable.
    if (previous.isNotEmpty())
        setenv ("XDG_RUNTIME_DIR", previous.toRawUTF8(), 1);

    ASSERT_NE (folder, juce::File());
    EXPECT_EQ (folder.getFileName(), "selkirt-" + juce::String (static_cast<int> (geteuid())));
    struct stat status
    {
    };
    // Unlike stat, lstat does not follow a link, so a link to a folder fails the next check.
    ASSERT_EQ (lstat (folder.getFullPathName().toRawUTF8(), &status), 0);
    EXPECT_TRUE (S_ISDIR (status.st_mode));
    EXPECT_EQ (status.st_uid, geteuid());
    EXPECT_EQ (status.st_mode & 0777, 0700u);
}

TEST (SingleInstance, ACommandLineSplitsBackIntoItsArguments)
{
    // The trailing empty argument needs a visible trace in the joined line, and the empty list
    // must come back empty, not as one empty text.
    const std::vector<juce::StringArray> cases{
        {"/tmp/a b.tvnl", "/tmp/c.zip"},
        {"quote\"inside", "back\\slash", ""},
        {"plain"},
        {},
    };

    for (const auto& arguments : cases)
    {
        const auto line = SingleInstance::joinCommandLine (arguments);
        SCOPED_TRACE (line.toStdString());
        EXPECT_EQ (SingleInstance::splitCommandLine (line), arguments);
    }

    // JUCE's own joined form: names with blanks in quotes.
    EXPECT_EQ (SingleInstance::splitCommandLine ("\"/tmp/my pack.tvnl\"  /tmp/other.zip"),
               juce::StringArray ("/tmp/my pack.tvnl", "/tmp/other.zip"));
}
