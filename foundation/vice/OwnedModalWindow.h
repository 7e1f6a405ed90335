#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <utility>

namespace vice
{

/** A modal window that belongs to an object: shown with enterModalState, never a modal loop of its own, so
    that a plug-in's host may delete the owner while it is up. Deleting this, or showing another window,
    takes the window that is up down unanswered; no answer comes after that. Message thread only. */
template <typename Window> class OwnedModalWindow
{
public:
    /** Drops a window's look-and-feel, then deletes it: a look-and-feel its owner set may go first. */
    struct TakeDown
    {
        void operator() (Window* window) const
        {
            window->setLookAndFeel (nullptr);
            delete window;
        }
    };

    /** A window taken off its owner: it goes when this is reset or goes. */
    using Held = std::unique_ptr<Window, TakeDown>;

    /** Gets the window's modal result and the window, already taken off this, to read before letting it
        go. */
    using Answered = std::function<void (int result, Held window)>;

    OwnedModalWindow() = default;
    OwnedModalWindow (const OwnedModalWindow&) = delete;
    OwnedModalWindow& operator= (const OwnedModalWindow&) = delete;

    /** Takes the window that is up down, unanswered. */
    ~OwnedModalWindow() { takeDown(); }

    /** Shows the window modally and returns, taking down one still up; once it is answered, answered gets
        its result and the window on the message thread, unless this went or showed another first. */
    void show (std::unique_ptr<Window> made, Answered answered)
    {
        takeDown();
        window.reset (made.release());

        // The manager ends the window's modal state before it calls back, and holds no other pointer to it.
        window->enterModalState (true,
                                 juce::ModalCallbackFunction::create (
                                     [this, alive = std::weak_ptr<bool> (token),
                                      shown = juce::Component::SafePointer<juce::Component> (window.get()),
                                      answered = std::move (answered)] (int result)
                                     {
                                         if (alive.expired() || shown == nullptr || shown != window.get())
                                             return;
                                         auto gone = std::move (window);
                                         if (answered)
                                             answered (result, std::move (gone));
                                     }),
                                 false);
    }

    /** Takes the window that is up down, unanswered; nothing when none is. */
    void takeDown() { window.reset(); }

    /** The window that is up, or null. */
    Window* get() const noexcept { return window.get(); }

    /** Whether a window is up. */
    bool isShowing() const noexcept { return window != nullptr; }

    /** The callback, called only while this exists (for answers that come another way). */
    template <typename... Args>
    std::function<void (Args...)> guard (std::function<void (Args...)> callback) const
    {
        return [alive = std::weak_ptr<bool> (token), callback = std::move (callback)] (Args... args)
        {
            if (!alive.expired() && callback)
                callback (std::forward<Args> (args)...);
        };
    }

private:
    std::shared_ptr<bool> token = std::make_shared<bool> (true);
    Held window;
};

} // namespace vice
