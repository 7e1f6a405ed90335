#include "foundation/sys/WebViewChild.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <string_view>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

namespace sys
{

namespace
{
    std::atomic<bool> childRunsThisProgram{false};
    pid_t programProcess = 0;

    /** A forked copy of the process that calls exit ends at once: the exit handlers of the process (its
        toolkit's connection to the display among them) are not the copy's to run. */
    void endForkedCopyAtExit()
    {
        if (getpid() != programProcess)
            _exit (1);
    }

    /** The libraries JUCE's web view child opens, by the unversioned names it opens them with (which
        only the development packages install), and by the names their run-time packages install. */
    struct WebViewLibrary
    {
        const char* asked;
        const char* runTime;
    };
    constexpr WebViewLibrary kWebViewLibraries[] = {{"libgtk-3.so", "libgtk-3.so.0"},
                                                    {"libwebkit2gtk-4.0.so", "libwebkit2gtk-4.0.so.37"}};

    /** Set for the child's second start only: the folder of links it runs with, and the library path
        it had before (absent when it had none). */
    constexpr const char* kLinksVariable = "SELKIRT_WEB_VIEW_LIBRARY_LINKS";
    constexpr const char* kPathBeforeVariable = "SELKIRT_WEB_VIEW_LIBRARY_PATH_BEFORE";

    constexpr std::string_view kLinksFolderName = "/selkirt-web-view-";

    /** Removes the links and their folder; a folder of another name is never touched. */
    void removeLinks (const std::string& folder)
    {
        if (folder.find (kLinksFolderName) == std::string::npos)
            return;
        for (const auto& library : kWebViewLibraries)
            ::unlink ((folder + "/" + library.asked).c_str());
        ::rmdir (folder.c_str());
    }

    /** Gives the library path back as it was before the links (unset when there was none), and drops
        the second start's marks. */
    void restoreLibraryPath()
    {
        if (const char* before = std::getenv (kPathBeforeVariable))
            ::setenv ("LD_LIBRARY_PATH", std::string (before).c_str(), 1);
        else
            ::unsetenv ("LD_LIBRARY_PATH");
        ::unsetenv (kPathBeforeVariable);
        ::unsetenv (kLinksVariable);
    }

    /** The run-time library's file as the system's loader finds it (kept loaded), or nothing. */
    std::string loadedPathOf (const char* name)
    {
        link_map* map = nullptr;
        void* handle = ::dlopen (name, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr || ::dlinfo (handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr ||
            map->l_name == nullptr || map->l_name[0] != '/')
            return {};
        return map->l_name;
    }

    /** Starts the child again with a private folder of links, named as JUCE asks and pointing to the
        run-time libraries, ahead of its library path (the loader reads that path only when a process
        starts). Returns only when that could not be done. */
    void startAgainWithLinks (const char* const* argv)
    {
        const char* temporary = std::getenv ("TMPDIR");
        std::string folder = std::string (temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp") +
                             std::string (kLinksFolderName) + "XXXXXX";
        if (::mkdtemp (folder.data()) == nullptr)
            return;

        for (const auto& library : kWebViewLibraries)
        {
            const auto target = loadedPathOf (library.runTime);
            if (target.empty() || ::symlink (target.c_str(), (folder + "/" + library.asked).c_str()) != 0)
            {
                removeLinks (folder);
                return;
            }
        }

        const char* before = std::getenv ("LD_LIBRARY_PATH");
        const auto path = before != nullptr && before[0] != 0 ? folder + ":" + before : folder;
        if (before != nullptr)
            ::setenv (kPathBeforeVariable, before, 1);
        ::setenv ("LD_LIBRARY_PATH", path.c_str(), 1);
        ::setenv (kLinksVariable, folder.c_str(), 1);

        ::execv ("/proc/self/exe", const_cast<char* const*> (argv));

        restoreLibraryPath();
        removeLinks (folder);
    }

    /** Loads the web view's libraries under the names JUCE opens them by, and keeps them loaded: the
        loader answers JUCE's opening of a name from the library it already loaded under that name. Each
        run-time library is loaded first, so the library is known by its own file.
        Where a name JUCE asks for is not installed (a system with the run-time packages only), the child
        starts once more with links of that name (see startAgainWithLinks). That second start loads
        through them, then removes them and gives the library path back as it was, so nothing the child
        starts (WebKit's own processes) sees either. Without the run-time libraries nothing is loaded, and
        JUCE finds no WebKit, as before. */
    void loadWebViewLibraries (const char* const* argv)
    {
        bool loaded = true;
        for (const auto& library : kWebViewLibraries)
        {
            ::dlopen (library.runTime, RTLD_NOW | RTLD_LOCAL);
            loaded = ::dlopen (library.asked, RTLD_NOW | RTLD_LOCAL) != nullptr && loaded;
        }

        if (const char* links = std::getenv (kLinksVariable))
        {
            const std::string folder = links;
            restoreLibraryPath();
            removeLinks (folder);
            return;
        }

        if (!loaded)
            startAgainWithLinks (argv);
    }
} // namespace

std::optional<int> runWebViewChildIfAsked (int argc, const char* const* argv)
{
    if (argc >= 2 && argv[1] != nullptr && std::string_view (argv[1]) == "--juce-gtkwebkitfork-child")
    {
        loadWebViewLibraries (argv);
        return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
    }

    if (!childRunsThisProgram.exchange (true))
    {
        programProcess = getpid();
        std::atexit (endForkedCopyAtExit);
    }

    return std::nullopt;
}

bool webViewChildRunsThisProgram() noexcept
{
    return childRunsThisProgram.load();
}

} // namespace sys
