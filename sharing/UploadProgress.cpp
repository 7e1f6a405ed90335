/*
 * Shows one upload's state in a small modal window, fed by the service manager's task
 * notifications. match() narrows them to the first task seen for the service, follow() copies its
 * status and progress into members, and end() closes the window. The bar reads `progress` by
 * reference, while the label gets `statusText` through an async update.
 */
#include "sharing/UploadProgress.h"

#include "sharing/ModalDialogs.h"
#include "sharing/ServiceManager.h"
#include "sharing/ServiceTask.h"

#include "foundation/task/AsyncThreadedTask.h"

namespace remote_media
{

UploadProgress::UploadProgress (Service* followed, ServiceInfos* infos)
    : service (followed), cancelButton (juce::translate ("Cancel"))
{
    if (infos != nullptr && infos->accentLookAndFeel != nullptr)
        setLookAndFeel (infos->accentLookAndFeel.get());

    ServiceManager::getInstance()->addTaskListener (this);
    addAndMakeVisible (progressBar);
    addAndMakeVisible (statusLabel);
    addAndMakeVisible (cancelButton);
    cancelButton.addListener (this);
    setSize (300, 120);
}

UploadProgress::~UploadProgress()
{
    // getInstance() may give null by now, and then there is no listener list left to leave.
    if (auto* manager = ServiceManager::getInstance())
        manager->removeTaskListener (this);
    cancelPendingUpdate();
    setLookAndFeel (nullptr);
}

void UploadProgress::showWindow (Service& service)
{
    auto* token = service.getAuthInfo();
    auto* infos = token != nullptr ? token->getServiceInfos() : nullptr;
    juce::DialogWindow::LaunchOptions options;
    setSharingDialogOptions (
        options, juce::translate ("Uploading to ") + service.getName(),
        infos != nullptr && infos->accentLookAndFeel != nullptr
            ? infos->accentLookAndFeel->findColour (juce::ResizableWindow::backgroundColourId)
            : juce::Colour (0xff1f1f1f));
    options.content.setOwned (new UploadProgress (&service, infos));
    auto* manager = ServiceManager::getInstance();
    if (manager == nullptr)
        return;
    std::unique_ptr<juce::DialogWindow> window (options.create());
    window->setAlwaysOnTop (true);
    window->enterModalState (true);
    manager->keepUploadWindow (std::move (window));
}

void UploadProgress::resized()
{
    const int w = getWidth() - 40;
    statusLabel.setBounds (20, 20, w, 20);
    progressBar.setBounds (20, 50, w, 20);
    cancelButton.setBounds (20, 80, w, 20);
}

// A task is remembered even when the first notification seen is its end. The pointer serves for
// comparison only; a later task of the same service compares unequal and gives null.
const ServiceTask* UploadProgress::match (const task::Task* task)
{
    const auto* poolTask = dynamic_cast<const task::AsyncThreadedTask*> (task);
    if (poolTask == nullptr)
        return nullptr;

    const auto* wrapped = dynamic_cast<const ServiceTask*> (poolTask->getDecoratedTask());
    if (wrapped == nullptr || wrapped->getService().get() != service.get())
        return nullptr;

    // The first task of the service is the one followed.
    if (serviceTask == nullptr)
        serviceTask = wrapped;

    return wrapped == serviceTask ? wrapped : nullptr;
}

void UploadProgress::follow (const task::Task* task)
{
    if (match (task) == nullptr)
        return;

    // The status is split at colons outside double quotes and its third field is shown: "a:b:c"
    // shows "c", fewer than three fields show nothing.
    const auto tokens = juce::StringArray::fromTokens (
        ServiceManager::getInstance()->getTaskStatus (service.get()), ":", "\"");
    statusText = tokens.size() >= 3 ? tokens[2] : juce::String();
    // Task progress counts to 100, the bar's to 1: 40 becomes 0.4.
    progress = task->getProgress() / 100.0;
    triggerAsyncUpdate();
}

void UploadProgress::end (const task::Task* task, int result)
{
    // Only the followed task's end closes the window: another service's upload ending leaves it open.
    if (match (task) == nullptr)
        return;

    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
    {
        // The result is 0 for a cancelled task, 1 for a terminated one. The window is hidden, not
        // deleted, as the manager owns it.
        window->exitModalState (result);
        window->setVisible (false);
    }
}

void UploadProgress::buttonClicked (juce::Button* button)
{
    // Before a task is followed the click does nothing. Afterwards the window stays until the
    // task's end is reported to end().
    if (button == &cancelButton && serviceTask != nullptr)
        ServiceManager::getInstance()->cancelServiceTask (service.get());
}

void UploadProgress::handleAsyncUpdate()
{
    statusLabel.setText (statusText, juce::sendNotification);
}

} // namespace remote_media
