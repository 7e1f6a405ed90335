#include "program/UpdateNotifier.h"

#include "program/LinkOpener.h"
#include "program/UpdateAlertWindow.h"
#include "program/UpdateMessageComponent.h"
#include "program/UpdateRequest.h"

#include "settings/ProgramVersion.h"
#include "settings/SettingsManager.h"
#include "settings/StringArrayPropertyValue.h"

namespace program
{

UpdateNotifier::UpdateNotifier (settings::SettingsManager& settingsManager,
                                const juce::String& serviceEndpoint)
    : juce::Thread ("UpdateNotifier"), settings (settingsManager), endpoint (serviceEndpoint)
{
}

UpdateNotifier::~UpdateNotifier()
{
    // An offer still up goes first: its answer would find no notifier.
    offerWindow.takeDown();
    cancelPendingUpdate();

    // The request checks for the stop between pieces and times out after a few seconds: it ends well
    // within the limit and is never killed.
    signalThreadShouldExit();
    stopThread (6000);
}

void UpdateNotifier::start (const juce::String& id, const juce::String& versionText)
{
    if (id.isEmpty() || versionText.isEmpty())
        return;

    applicationId = id;
    version = versionText;
    startAsking();
}

void UpdateNotifier::startAsking()
{
    // The run triggers the update as its last step: a retry can come while it is still on its way out,
    // and a start then would do nothing.
    waitForThreadToExit (6000);
    startThread();
}

void UpdateNotifier::run()
{
    ++attempts;
    UpdateRequest request;
    request.setEndpoint (endpoint);
    request.setApplicationId (applicationId);
    request.setVersion (version);
    auto answer = request.perform ([this] { return threadShouldExit(); });

    if (threadShouldExit())
        return;

    {
        const std::scoped_lock sl (replyMutex);
        reply = std::move (answer);
    }

    triggerAsyncUpdate();
}

bool UpdateNotifier::isForgotten (const juce::String& versionText) const
{
    if (!settings.hasSetting (kForgottenUpdatesSettingId))
        return false;

    const auto value = settings.getValueCopy (kForgottenUpdatesSettingId);
    const auto* list = dynamic_cast<const settings::StringArrayPropertyValue*> (value.getCustom());
    return list != nullptr && list->getItems().contains (applicationId + versionText);
}

void UpdateNotifier::forget (const juce::String& versionText)
{
    if (!settings.hasSetting (kForgottenUpdatesSettingId))
        return;

    const auto value = settings.getValueCopy (kForgottenUpdatesSettingId);
    juce::StringArray items;

    if (const auto* list = dynamic_cast<const settings::StringArrayPropertyValue*> (value.getCustom()))
        items = list->getItems();

    items.add (applicationId + versionText);
    settings.setValue (kForgottenUpdatesSettingId,
                       settings::PropertyValue (settings::StringArrayPropertyValue (items)));
}

void UpdateNotifier::openDownloadLink (const juce::String& link)
{
    openWebLink (link);
}

bool UpdateNotifier::offerIsHeldBack() const
{
    if (mainWindow == nullptr)
        return false;

    const auto* peer = mainWindow->getPeer();
    return peer != nullptr && peer->isMinimised();
}

juce::String UpdateNotifier::offerHeading (const juce::String& versionText)
{
    return juce::translate ("%s update available")
        .replace ("%s", ProgramVersion (versionText).toString (true, false, true));
}

void UpdateNotifier::offer (const UpdateReply& answer)
{
    auto alert = std::make_unique<UpdateAlertWindow>();
    alert->setMessageComponent (std::make_unique<UpdateMessageComponent> (
        offerHeading (answer.version), answer.description, alert->getWidth()));

    if (runOfferModally)
    {
        takeAnswer (answer, runOfferModally (*alert));
        return;
    }

    // No modal loop: inside a host the program, and this notifier with it, may be deleted while the offer is
    // up, and a loop would then return into the deleted notifier. The window is the notifier's: while it is
    // there, so is the notifier.
    offered = answer;
    offerWindow.show (std::move (alert),
                      [this] (int result, auto gone)
                      {
                          gone.reset();
                          takeAnswer (offered, result);
                      });
}

void UpdateNotifier::takeAnswer (const UpdateReply& answer, int result)
{
    if (result == UpdateAlertWindow::download)
        openDownloadLink (answer.link);
    else if (result == UpdateAlertWindow::forget)
        forget (answer.version);

    // Later, or an offer taken down unanswered: nothing.
}

void UpdateNotifier::showBox (juce::MessageBoxIconType icon, const char* title, const juce::String& text)
{
    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (icon)
                                      .withTitle (juce::translate (title))
                                      .withMessage (text)
                                      .withButton (juce::translate ("OK")),
                                  nullptr);
}

void UpdateNotifier::handleAsyncUpdate()
{
    UpdateReply answer;
    {
        const std::scoped_lock sl (replyMutex);
        answer = reply;
    }

    if (answer.error.isNotEmpty())
        showBox (juce::MessageBoxIconType::WarningIcon, "Error", answer.error);

    if (answer.failed && retryCount <= 1)
    {
        ++retryCount;
        startAsking();
        return;
    }

    if (answer.updateAvailable && !isForgotten (answer.version) && !offerIsHeldBack())
        offer (answer);

    if (answer.message.isNotEmpty())
        showBox (juce::MessageBoxIconType::InfoIcon, "Information", answer.message);
}

} // namespace program
