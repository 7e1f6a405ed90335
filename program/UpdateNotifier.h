#pragma once

#include "program/UpdateAlertWindow.h"
#include "program/UpdateReply.h"

#include "foundation/vice/OwnedModalWindow.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <mutex>

namespace settings
{
class SettingsManager;
}

namespace program
{
/** Asks the update service at start-up, on the "UpdateNotifier" thread, whether a newer version exists,
    then on the message thread shows its error and information texts and offers the update (Download,
    Forget, Later). A failed answer is asked again at once, three attempts in all. The offer runs no loop of
    its own: it is the notifier's, goes with it, and its answer comes back through the message loop. */
class UpdateNotifier : public juce::Thread, private juce::AsyncUpdater
{
public:
    /** The setting that lists the forgotten versions (application id + version, no separator). */
    static constexpr int kForgottenUpdatesSettingId = 4;

    /** A notifier asking the endpoint, reading and storing the forgotten versions in the settings.
        Message thread. */
    UpdateNotifier (settings::SettingsManager& settings, const juce::String& endpoint);

    /** Takes an offer that is up down unanswered, and stops the thread (a request under way ends at once).
        Message thread. */
    ~UpdateNotifier() override;

    /** Starts the question, unless the application id or the version is empty. Message thread. */
    void start (const juce::String& applicationId, const juce::String& version);

    /** The main window, whose minimised state holds the offer back at this start; null for none. */
    void setMainWindow (juce::Component* window) noexcept { mainWindow = window; }

    /** True when the version of this application was forgotten. Message thread. */
    bool isForgotten (const juce::String& version) const;

    /** Adds the version of this application to the forgotten ones. Message thread. */
    void forget (const juce::String& version);

    /** Opens the offer's link in the web browser. Message thread. */
    virtual void openDownloadLink (const juce::String& link);

    /** Replaces the shown offer's answer (tests answer at once); given the alert, gives its result. */
    std::function<int (juce::AlertWindow&)> runOfferModally;

    /** The offer's heading for a version text: "%s update available" translated, with the version parsed
        and printed with its stage and architecture. Any thread. */
    static juce::String offerHeading (const juce::String& versionText);

    /** The number of questions asked at this start. Any thread. */
    int getNumAttempts() const noexcept { return attempts.load(); }

    /** Asks the service. Its own thread. */
    void run() override;

private:
    settings::SettingsManager& settings;
    const juce::String endpoint;
    std::mutex replyMutex;
    UpdateReply reply;
    juce::String applicationId, version;
    int retryCount = 0;
    std::atomic<int> attempts{0};
    juce::Component* mainWindow = nullptr;
    vice::OwnedModalWindow<UpdateAlertWindow> offerWindow;
    UpdateReply offered;

    void handleAsyncUpdate() override;
    void startAsking();
    bool offerIsHeldBack() const;
    void offer (const UpdateReply& answer);
    void takeAnswer (const UpdateReply& answer, int result);
    static void showBox (juce::MessageBoxIconType icon, const char* title, const juce::String& text);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateNotifier)
};

} // namespace program
