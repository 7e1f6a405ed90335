#pragma once

#include "sharing/Service.h"

#include "foundation/core/Ref.h"
#include "foundation/task/TaskListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace remote_media
{

class ServiceTask;

/** The content of an upload's progress window: the phase's description, a progress bar and "Cancel",
    following the first upload task of its service that the service manager reports; tasks of other
    services change nothing. The window closes when that task ends. Message thread. */
class UploadProgress : public juce::Component,
                       public task::TaskListener,
                       private juce::Button::Listener,
                       private juce::AsyncUpdater
{
public:
    /** Follows the service's upload; `infos` (may be null) gives the look. */
    UploadProgress (Service* service, ServiceInfos* infos);
    ~UploadProgress() override;

    /** Opens the progress window of the service's upload, modal without a loop of its own, and returns at
        once; the service manager keeps the window, which goes once it closes, or with the manager. The
        upload goes on whatever happens to the window. */
    static void showWindow (Service& service);

    void resized() override;

    void taskStarted (const task::Task* task) override { follow (task); }
    void taskProgressChanged (const task::Task* task, float) override { follow (task); }
    void taskDescriptionChanged (const task::Task* task) override { follow (task); }
    void taskCancelled (const task::Task* task) override { end (task, 0); }
    void taskTerminated (const task::Task* task) override { end (task, 1); }

    /** The progress shown, 0 to 1. */
    double getProgress() const noexcept { return progress; }

private:
    /** The service task a pool task of the service wraps, remembering the first; null for any other. */
    const ServiceTask* match (const task::Task* task);
    void follow (const task::Task* task);
    void end (const task::Task* task, int result);
    void buttonClicked (juce::Button* button) override;
    void handleAsyncUpdate() override;

    /** Kept, with its look, for as long as the window may be: the manager keeps a closed window a while. */
    core::Ref<Service> service;
    const ServiceTask* serviceTask = nullptr;
    double progress = 0.0;
    juce::ProgressBar progressBar{progress};
    juce::Label statusLabel;
    juce::TextButton cancelButton;
    juce::String statusText;

    JUCE_DECLARE_NON_COPYABLE (UploadProgress)
};

} // namespace remote_media
