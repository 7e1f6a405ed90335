#include "skin/widgets/WebView.h"

#include "foundation/sys/ChildReaper.h"
#include "foundation/sys/WebViewChild.h"

#include <atomic>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <unistd.h>

extern char** environ;

namespace maquillage
{

namespace
{
    /** Frames of JUCE's web view child: the text's length as a size_t in the machine's order, then the
        JSON text of {"cmd": ..., "params": ...}. */
    bool sendFrame (int socket, const juce::String& command, const juce::var& params)
    {
        juce::DynamicObject::Ptr object = new juce::DynamicObject();
        object->setProperty ("cmd", command);
        if (!params.isVoid())
            object->setProperty ("params", params);

        const auto json = juce::JSON::toString (juce::var (object.get()), true);
        const auto length = static_cast<size_t> (json.getNumBytesAsUTF8());
        std::vector<char> frame (sizeof (length) + length);
        std::memcpy (frame.data(), &length, sizeof (length));
        std::memcpy (frame.data() + sizeof (length), json.toRawUTF8(), length);

        // The child may be gone: a send never raises SIGPIPE.
        size_t sent = 0;
        while (sent < frame.size())
        {
            const auto n = ::send (socket, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            sent += static_cast<size_t> (n);
        }
        return true;
    }

    /** Reads exactly `size` bytes, waiting for them; false at the end of the stream or when woken. */
    bool readExactly (int socket, int wake, void* into, size_t size)
    {
        auto* bytes = static_cast<char*> (into);
        while (size > 0)
        {
            pollfd fds[] = {{socket, POLLIN, 0}, {wake, POLLIN, 0}};
            if (::poll (fds, 2, -1) < 0)
            {
                if (errno == EINTR)
                    continue;
                return false;
            }
            if (fds[1].revents != 0)
                return false;

            const auto n = ::read (socket, bytes, size);
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (n <= 0)
                return false;
            bytes += n;
            size -= static_cast<size_t> (n);
        }
        return true;
    }

    /** A socket pair; both ends are closed on exec, the child gets its end through the spawn. */
    bool makeChannel (int (&ends)[2])
    {
        return ::socketpair (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == 0;
    }

    /** The child's channels: commands on 3, events on 4, and no other descriptor of this process beyond
        the standard three (its display connection, sockets and pipes stay here). */
    constexpr int kChildCommands = 3, kChildEvents = 4;

    void closeAll (std::initializer_list<int> fds)
    {
        for (int fd : fds)
            if (fd >= 0)
                ::close (fd);
    }

    /** Hands the child to the background reaper: it may take a second to quit by itself. A child that has
        not shown its window yet may not have started its loop, and would miss its "quit": it ends at once. */
    void reapInBackground (pid_t pid, bool mayQuitByItself)
    {
        sys::reapInBackground (pid, mayQuitByItself ? std::chrono::milliseconds (1000)
                                                    : std::chrono::milliseconds (0));
    }
} // namespace

/** The child process and the thread that hears it. The thread never waits for the message thread: each
    frame it reads is posted there, and a frame for a view that has gone is dropped. */
class WebView::Child final : private juce::Thread
{
public:
    explicit Child (WebView& owner) : juce::Thread ("WebViewChild"), view (&owner) {}

    ~Child() override
    {
        // The child quits on its "quit" or, at the latest, when its end of the commands closes.
        if (commands >= 0)
            sendFrame (commands, "quit", {});
        closeAll ({commands});
        commands = -1;

        if (wakePipe[1] >= 0)
        {
            const char wake = 0;
            [[maybe_unused]] const auto written = ::write (wakePipe[1], &wake, 1);
        }
        stopThread (5000);
        closeAll ({events, wakePipe[0], wakePipe[1]});
        reapInBackground (pid, ready);
    }

    /** Starts the child; false when it could not be started. */
    bool start()
    {
        int toChild[2] = {-1, -1}, fromChild[2] = {-1, -1};
        if (::pipe2 (wakePipe, O_CLOEXEC) != 0 || !makeChannel (toChild) || !makeChannel (fromChild))
        {
            closeAll ({toChild[0], toChild[1], fromChild[0], fromChild[1]});
            return false;
        }

        // Spawned, not forked: nothing of this process but the two channels and its environment goes over.
        // Above the child's two numbers, the ends cannot be overwritten while they are put in place.
        const int commandsEnd = ::fcntl (toChild[1], F_DUPFD_CLOEXEC, kChildEvents + 1);
        const int eventsEnd = ::fcntl (fromChild[1], F_DUPFD_CLOEXEC, kChildEvents + 1);
        closeAll ({toChild[1], fromChild[1]});
        commands = toChild[0];
        events = fromChild[0];

        const juce::StringArray arguments{
            juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
            "--juce-gtkwebkitfork-child", juce::String (kChildCommands), juce::String (kChildEvents)};
        std::vector<char*> argv;
        for (const auto& argument : arguments)
            argv.push_back (const_cast<char*> (argument.toRawUTF8()));
        argv.push_back (nullptr);

        int spawned = -1;
        posix_spawn_file_actions_t actions;
        if (commandsEnd >= 0 && eventsEnd >= 0 && ::posix_spawn_file_actions_init (&actions) == 0)
        {
            ::posix_spawn_file_actions_adddup2 (&actions, commandsEnd, kChildCommands);
            ::posix_spawn_file_actions_adddup2 (&actions, eventsEnd, kChildEvents);
            ::posix_spawn_file_actions_addclosefrom_np (&actions, kChildEvents + 1);
            spawned = ::posix_spawn (&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
            ::posix_spawn_file_actions_destroy (&actions);
        }
        closeAll ({commandsEnd, eventsEnd});

        if (spawned != 0)
        {
            pid = 0;
            return false;
        }

        startThread();
        return true;
    }

    void send (const juce::String& command, const juce::var& params)
    {
        if (commands >= 0)
            sendFrame (commands, command, params);
    }

private:
    void run() override
    {
        unsigned long window = 0;
        if (!readExactly (events, wakePipe[0], &window, sizeof (window)))
            return;
        ready = true;
        post ([window] (WebView& owner) { owner.embed (window); });

        for (;;)
        {
            size_t length = 0;
            if (!readExactly (events, wakePipe[0], &length, sizeof (length)) || length > (1u << 24))
                return;

            juce::HeapBlock<char> text (length);
            if (!readExactly (events, wakePipe[0], text.get(), length))
                return;

            const auto object =
                juce::JSON::parse (juce::String::fromUTF8 (text.get(), static_cast<int> (length)));
            const auto command = object.getProperty ("cmd", {}).toString();
            const auto params = object.getProperty ("params", {});
            post ([command, params] (WebView& owner) { owner.handleCommand (command, params); });
        }
    }

    template <typename Call> void post (Call&& call)
    {
        juce::MessageManager::callAsync (
            [target = view, call = std::forward<Call> (call)]() mutable
            {
                if (auto* owner = target.get())
                    call (*owner);
            });
    }

    juce::WeakReference<WebView> view;
    pid_t pid = 0;
    std::atomic<bool> ready{false};
    int commands = -1, events = -1;
    int wakePipe[2] = {-1, -1};
};

WebView::WebView()
{
    setPaintingIsUnclipped (true);
}

WebView::~WebView()
{
    embedded = nullptr;
    child = nullptr;
}

void WebView::loadUrl (const juce::String& url)
{
    if (child == nullptr)
    {
        if (!sys::webViewChildRunsThisProgram())
        {
            juce::Logger::writeToLog ("Web pages are shown only in the application");
            return;
        }

        child = std::make_unique<Child> (*this);
        if (!child->start())
        {
            juce::Logger::writeToLog ("The web view's process could not be started");
            child = nullptr;
            return;
        }
    }

    juce::DynamicObject::Ptr params = new juce::DynamicObject();
    params->setProperty ("url", url);
    child->send ("goToURL", juce::var (params.get()));
}

void WebView::handleCommand (const juce::String& command, const juce::var& params)
{
    const auto url = params.getProperty ("url", {}).toString();

    if (command == "pageAboutToLoad")
    {
        // A new view asks for a blank page of its own first: it is blank without it, and nothing to ask
        // about; a page sending the view to a blank page keeps it where it is.
        const auto decision = params.getProperty ("decision_id", {});
        const bool allow = url != "about:blank" && pageAboutToLoad (url);
        loadAwaited = loadAwaited || allow;

        juce::DynamicObject::Ptr answer = new juce::DynamicObject();
        answer->setProperty ("decision_id", decision);
        answer->setProperty ("allow", allow);
        if (child != nullptr)
            child->send ("decision", juce::var (answer.get()));
    }
    else if (command == "pageFinishedLoading")
    {
        // Only a load the owner allowed is a page of its: WebKit ends a failed load as a finished one too,
        // and may then show an error page of its own for the failed address (which asks no one); the blank
        // page a new view starts on is no page of the owner's either.
        if (!std::exchange (loadAwaited, false) || url == "about:blank")
            return;

        currentUrl = url;
        ++pagesLoaded;
        pageFinishedLoading (url);
    }
    else if (command == "pageLoadHadNetworkError")
    {
        loadAwaited = false;
        pageLoadFailed (params.getProperty ("error", {}).toString());
    }
}

void WebView::embed (unsigned long window)
{
    embedded = std::make_unique<juce::XEmbedComponent> (window, true, false);
    addAndMakeVisible (*embedded);
    embedded->setBounds (getLocalBounds());
}

bool WebView::pageAboutToLoad (const juce::String&)
{
    return true;
}

void WebView::pageFinishedLoading (const juce::String&) {}

void WebView::pageLoadFailed (const juce::String&) {}

void WebView::resized()
{
    if (embedded != nullptr)
        embedded->setBounds (getLocalBounds());
}

} // namespace maquillage
