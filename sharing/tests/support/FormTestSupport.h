#pragma once

// What the tests of the sharing dialogs share: a service description with its looks, a token that records
// what the forms ask of it, finding children by name, and steps run inside a modal loop.

#include "sharing/AuthInfo.h"
#include "sharing/ServiceInfos.h"
#include "sharing/ServiceManager.h"
#include "sharing/WebRequests.h"

#include "foundation/tests/support/TestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace sharing_form_testing
{

/** A service description in Dailymotion's colours with a 100 × 50 logo. */
struct FormInfos : remote_media::ServiceInfos
{
    FormInfos()
    {
        name = "Dailymotion";
        accentColour = juce::Colour (0xff003b99);
        logo = juce::Image (juce::Image::ARGB, 100, 50, true);
        logo.clear (logo.getBounds(), accentColour);
        makeLookAndFeels (true);
    }
    std::unique_ptr<remote_media::AuthAccount> requestAccount (remote_media::AuthInfo&) override
    {
        return nullptr;
    }
};

/** A token that records the pages opened (and whether a modal window was up then) and the codes sent. */
struct FormToken : remote_media::AuthInfo
{
    FormToken() : AuthInfo (nullptr) {}
    ~FormToken() override { stopAccountThread(); }

    bool logout() override { return true; }
    juce::String saveToText() override { return {}; }
    void loadFromText (const juce::String&) override {}
    void openLoginPage() override
    {
        ++pagesOpened;
        modalWhenOpened = juce::Component::getCurrentlyModalComponent() != nullptr;
    }
    /** Like a token host's answer, the trade waits for the hold while one is given (at most 10 s, scaled),
        and posts the code to the host when one is named. */
    void exchangeCode (const juce::String& code) override
    {
        if (hold != nullptr)
            hold->wait ((int)testing_support::scaledDeadline (std::chrono::seconds (10)).count());
        if (!host.isEmpty())
            remote_media::readURLAsText (host.withParameter ("code", code), true);
        codes.add (code);
    }
    juce::String getAccessToken (bool) override { return accessToken; }
    void setAccessToken (const juce::String& token, bool) override { accessToken = token; }
    bool isEmpty() override { return accessToken.isEmpty(); }
    juce::String getUserName() const override { return userName; }
    juce::String getUserPictureUrl() const override { return pictureUrl; }

    juce::WaitableEvent* hold = nullptr;
    juce::URL host;
    int pagesOpened = 0;
    bool modalWhenOpened = false;
    juce::StringArray codes;
    juce::String accessToken, userName, pictureUrl;
};

/** The first descendant of the name, as its type (null when missing or of another type). */
template <typename T> T* named (juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
    {
        if (child->getName() == name)
            if (auto* typed = dynamic_cast<T*> (child))
                return typed;
        if (auto* deeper = named<T> (*child, name))
            return deeper;
    }
    return nullptr;
}

/** One step run inside a modal loop, once it is ready. */
struct Step
{
    template <typename Action, typename = std::enable_if_t<!std::is_same_v<std::decay_t<Action>, Step>>>
    Step (Action action) : act (std::move (action))
    {
    }
    Step (std::function<bool()> readiness, std::function<void()> action)
        : ready (std::move (readiness)), act (std::move (action))
    {
    }

    std::function<bool()> ready;
    std::function<void()> act;
};

/** The form in the currently modal dialog window, as its type (null when none or of another type). */
template <typename Form> Form* modalForm()
{
    auto* window = dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent());
    return window != nullptr ? dynamic_cast<Form*> (window->getContentComponent()) : nullptr;
}

/** Whether the currently modal component is of the type. */
template <typename Modal> bool isModal()
{
    return dynamic_cast<Modal*> (juce::Component::getCurrentlyModalComponent()) != nullptr;
}

/** A step that waits until a form of the type is the modal window's, then acts on it. */
template <typename Form> Step onModal (std::function<void (Form&)> action)
{
    return Step ([] { return modalForm<Form>() != nullptr; }, [action] { action (*modalForm<Form>()); });
}

/** Runs `show` with the steps run one after the other, each as a message posted after whatever the one
    before posted, and not before it is ready (at most 10 s, scaled): inside its modal loop when it runs
    one, else (a window that returns at once) after it, messages delivered until the last step has run;
    what `show` returned. */
inline int runWithSteps (const std::function<int()>& show, std::vector<Step> steps)
{
    auto remaining = std::make_shared<std::vector<Step>> (std::move (steps));
    auto next = std::make_shared<std::function<void()>>();
    const auto deadline =
        std::chrono::steady_clock::now() + testing_support::scaledDeadline (std::chrono::seconds (10));
    *next = [remaining, next, deadline]
    {
        if (remaining->empty())
            return;
        auto& step = remaining->front();
        if (step.ready != nullptr && !step.ready() && std::chrono::steady_clock::now() <= deadline)
        {
            // Not yet: look again a little later, leaving the loop's own messages room.
            juce::Timer::callAfterDelay (5,
                                         [next]
                                         {
                                             if (*next)
                                                 (*next)();
                                         });
            return;
        }
        auto act = step.act;
        remaining->erase (remaining->begin());
        act();
        juce::MessageManager::callAsync (
            [next]
            {
                if (*next)
                    (*next)();
            });
    };
    juce::MessageManager::callAsync (
        [next]
        {
            if (*next)
                (*next)();
        });
    const int result = show();
    testing_support::waitUntil ([remaining] { return remaining->empty(); }, std::chrono::seconds (60));
    *next = nullptr; // the steps left, if any, are dropped
    return result;
}

/** What told() gives before its end was told. */
constexpr int kNotTold = -100;

/** Starts something that returns at once and tells its end with the callback it is handed (a login, a
    form's window), runs the steps as runWithSteps does and delivers messages until the end is told (at most
    60 s); the result told, or kNotTold. `whenTold` runs as the end is told, while a closed form is still
    there to read: its window goes afterwards. */
inline int runUntilTold (const std::function<void (std::function<void (int)>)>& start,
                         std::vector<Step> steps, const std::function<void()>& whenTold = {})
{
    auto told = std::make_shared<int> (kNotTold);
    runWithSteps (
        [&]
        {
            start (
                [told, whenTold] (int result)
                {
                    if (whenTold)
                        whenTold();
                    *told = result;
                });
            return 0;
        },
        std::move (steps));
    testing_support::waitUntil ([told] { return *told != kNotTold; }, std::chrono::seconds (60));
    return *told;
}

/** Shuts the service manager down while the form is up; whether the form and its window went with it and,
    the messages posted meanwhile delivered, nothing is modal any more. */
inline bool shutdownTakesDown (juce::Component& form)
{
    juce::Component::SafePointer<juce::Component> shownForm (&form), window (form.getTopLevelComponent());
    remote_media::ServiceManager::shutdown();
    const bool gone = shownForm == nullptr && window == nullptr;
    testing_support::drainMessages (std::chrono::milliseconds (50));
    return gone && juce::Component::getCurrentlyModalComponent() == nullptr;
}

/** Ends the current modal loop with the result (a step that closes a window). */
inline void closeModal (int result)
{
    if (auto* modal = juce::Component::getCurrentlyModalComponent())
        modal->exitModalState (result);
}

} // namespace sharing_form_testing
