// Built outside the unity build, with JUCE's X headers: Xlib's macros must not meet other sources.
#include "program/DisplayLossExit.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <thread>

#include <dlfcn.h>
#include <unistd.h>

namespace program
{

namespace display_loss_detail
{
    // Declared by libX11 1.7 and later: looked up in the library JUCE loaded, so that an older one still
    // runs (its final exit, status 1, then follows a save that calls into X).
    using ExitHandler = void (*) (::Display*, void*);
    using SetExitHandler = void (*) (::Display*, ExitHandler, void*);

    std::function<void()> save;
    XIOErrorHandler previousHandler = nullptr;
    ::Display* watched = nullptr;
    bool watchingJuce = false;
    std::atomic<bool> ending{false};
    std::atomic<std::thread::id> endingThread{};

    SetExitHandler exitHandlerSetter() noexcept
    {
        auto* library = dlopen ("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
        if (library == nullptr)
            return nullptr;
        auto* setter = reinterpret_cast<SetExitHandler> (dlsym (library, "XSetIOErrorExitHandler"));
        dlclose (library);
        return setter;
    }

    void endRun()
    {
        if (ending.exchange (true))
        {
            // The save itself met the broken connection: its X call fails and the save goes on.
            if (endingThread.load() == std::this_thread::get_id())
                return;
            for (;;)
                pause();
        }
        endingThread.store (std::this_thread::get_id());

        juce::Logger::writeToLog (
            "Display: the connection to the X server is lost; the settings are saved and "
            "the program ends");
        if (save)
            save();
        _exit (0);
    }

    int onIoError (::Display*)
    {
        endRun();
        return 0;
    }

    void onIoErrorExit (::Display*, void*)
    {
        endRun();
    }
} // namespace display_loss_detail

DisplayLossExit::DisplayLossExit (std::function<void()> saveFirst, void* display)
{
    using namespace display_loss_detail;
    save = std::move (saveFirst);
    // JUCE's window system loads the X library's symbols (and opens its connection, where it has none yet).
    auto* system = juce::XWindowSystem::getInstance();
    previousHandler = juce::X11Symbols::getInstance()->xSetIOErrorHandler (&onIoError);

    watched = static_cast<::Display*> (display);
    watchingJuce = watched == nullptr;
    if (watchingJuce)
        watched = system->getDisplay();
    if (auto* setter = exitHandlerSetter(); setter != nullptr && watched != nullptr)
        setter (watched, &onIoErrorExit, nullptr);
    else
        watched = nullptr;
}

DisplayLossExit::~DisplayLossExit()
{
    using namespace display_loss_detail;
    juce::X11Symbols::getInstance()->xSetIOErrorHandler (previousHandler);
    previousHandler = nullptr;
    // A null handler is Xlib's own final exit again; JUCE's connection only while JUCE still holds it.
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    const bool open = !watchingJuce || (system != nullptr && system->getDisplay() == watched);
    if (auto* setter = exitHandlerSetter(); setter != nullptr && watched != nullptr && open)
        setter (watched, nullptr, nullptr);
    watched = nullptr;
    save = nullptr;
}

} // namespace program
