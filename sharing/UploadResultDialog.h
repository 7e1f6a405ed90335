#pragma once

#include "sharing/ImageURLComponent.h"
#include "sharing/Service.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace remote_media
{

/** The window of an upload's result: hidden by its close button, deleted with its dialog, at the latest
    when the program shuts down. Message thread. */
class ResultDialogWindow : public juce::DialogWindow, public juce::DeletedAtShutdown
{
public:
    ResultDialogWindow (const juce::String& title, juce::Component* content, juce::Component* centreAround,
                        juce::Colour background, bool escapeKeyCloses, bool resizable,
                        bool useBottomRightCornerResizer);

    void closeButtonPressed() override { setVisible (false); }
};

/** What an upload gave: the service's logo, replaced by the item's thumbnail once the service has one,
    the outcome, and a link for each address the service returned (only web addresses are active). The
    thumbnail is fetched again every 5 s while the window is open. The result must outlive the dialog.
    Message thread. */
class UploadResultDialog : public juce::Component, private juce::MultiTimer, private juce::ComponentListener
{
public:
    UploadResultDialog (core::Ref<Service> service, const ServiceInfos& infos, const UploadResult& result);
    /** Deletes its window too. */
    ~UploadResultDialog() override;

    /** Opens the dialog in a window of its own, replacing an earlier one, and makes it modal without a loop
        of its own: the call returns at once, so that whoever keeps the dialog may delete it while it is up
        (that takes its window down). Closing the window hides it and ends the modal state; then the service
        manager lets the dialog go when it keeps it (ServiceManager::releaseWindow). */
    void showInWindow();

    /** Fetches the result's thumbnail into the logo. */
    void refreshThumbnail();

    /** Whether the thumbnail is fetched again every 5 s: only while the window is open, for a result with a
        thumbnail address. */
    bool isRefreshingThumbnail() const noexcept { return isTimerRunning (0); }

    /** The window showing the dialog, null before showInWindow. */
    ResultDialogWindow* getWindow() const noexcept { return window.getComponent(); }

    void paint (juce::Graphics&) override {}
    void resized() override;
    bool canModalEventBeSentToComponent (const juce::Component* target) override;

private:
    void timerCallback (int timerId) override;
    void componentVisibilityChanged (juce::Component&) override { followWindow(); }
    void followWindow();

    juce::String title;
    core::Ref<ImageURLComponent> logoView;
    juce::OwnedArray<juce::HyperlinkButton> linkButtons;
    juce::ImageComponent thumbnailView;
    std::unique_ptr<juce::Label> messageLabel;
    core::Ref<Service> service;
    const UploadResult* result;
    juce::Component::SafePointer<ResultDialogWindow> window;

    JUCE_DECLARE_NON_COPYABLE (UploadResultDialog)
};

} // namespace remote_media
