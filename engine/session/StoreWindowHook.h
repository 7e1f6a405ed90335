#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace torvane_engine
{

/** The hooks through which the engine reaches the pack store's user interface, which lives in a layer
    above it: the store window that the Session's ShowStore control shows and hides, and the video
    edition's pack list that the engine's video object makes for the store panel. The library's user
    interface registers both factories at start-up; until then the window cannot be shown and no list is
    made. Message thread only. */
class StoreWindowHook
{
public:
    /** The store window as the engine holds it. */
    class Window
    {
    public:
        virtual ~Window() = default;

        /** Sets the window always on top, shows it and brings it to the front as the active window. */
        virtual void showInFront() = 0;

        /** Shows the store's page of that index. */
        virtual void setPage (int index) = 0;
    };

    /** Makes a new store window. */
    using WindowFactory = std::function<std::unique_ptr<Window>()>;

    /** Makes a new video pack list for the store panel, owned by the caller. */
    using PackListFactory = std::function<std::unique_ptr<juce::Component> (juce::Component& storePanel)>;

    /** Sets (or, with an empty one, clears) the factory of the store window. Message thread, at start-up. */
    static void setWindowFactory (WindowFactory factory) { state().windowFactory = std::move (factory); }

    /** Makes the window on the first call and shows it in front; false without a factory. Message
        thread. */
    static bool show()
    {
        auto& s = state();

        if (s.window == nullptr && s.windowFactory)
            s.window = s.windowFactory();

        if (s.window == nullptr)
            return false;

        s.window->showInFront();
        return true;
    }

    /** Deletes the window (and its content); nothing without one. Message thread. */
    static void hide()
    {
        // Taken out first, so that anything the window's destruction calls sees no window.
        auto window = std::move (state().window);
        window.reset();
    }

    /** The window while it is shown, else null. Message thread. */
    static Window* getWindow() { return state().window.get(); }

    /** Shows the store's page in the window; nothing without a window. Message thread. */
    static void setPage (int index)
    {
        if (auto* window = getWindow())
            window->setPage (index);
    }

    /** Sets how the window's close button asks for the store to be hidden (the Session's ShowStore set to
        false); without one the close button hides the window itself. Message thread, at start-up. */
    static void setHideRequest (std::function<void()> request) { state().hideRequest = std::move (request); }

    /** The close button's request: the Session's, else `hide`. Message thread. */
    static void requestHide()
    {
        if (auto request = state().hideRequest)
            request();
        else
            hide();
    }

    /** Sets (or clears) the factory of the video pack list. Message thread, at start-up. */
    static void setPackListFactory (PackListFactory factory)
    {
        state().packListFactory = std::move (factory);
    }

    /** A new video pack list for the store panel, or null without a factory. Message thread. */
    static std::unique_ptr<juce::Component> createStorePackList (juce::Component& storePanel)
    {
        auto& s = state();
        return s.packListFactory ? s.packListFactory (storePanel) : nullptr;
    }

private:
    struct State
    {
        WindowFactory windowFactory;
        PackListFactory packListFactory;
        std::function<void()> hideRequest;
        std::unique_ptr<Window> window;
    };

    static State& state()
    {
        static State s;
        return s;
    }
};

} // namespace torvane_engine
