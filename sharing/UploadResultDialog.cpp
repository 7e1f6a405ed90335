/*
 * Presents an upload's outcome in a window that the dialog itself creates and deletes, while the
 * dialog, not the window, is the modal component. The constructor builds the children from the
 * result and fixes the size; showInWindow() wraps the dialog in a window and listens to its
 * visibility. Each visibility change runs followWindow(), which starts or stops the timer that
 * fetches the thumbnail again. The window is held by a safe pointer, since it can be deleted
 * elsewhere first.
 */
#include "sharing/UploadResultDialog.h"

#include "sharing/ServiceManager.h"

#include "foundation/vice/WebLinkButton.h"

namespace remote_media
{

namespace
{
    /** A web link of a service's reply (the opener takes web addresses only). */
    class ReplyLinkButton : public vice::WebLinkButton
    {
    public:
        ReplyLinkButton (const juce::String& label, const juce::String& address)
            : vice::WebLinkButton (label, juce::URL (isWebAddress (address) ? address : juce::String()))
        {
            // An address of another scheme, taken from a service's reply, stays inert.
            setEnabled (isWebAddress (address));
        }

        static bool isWebAddress (const juce::String& address)
        {
            return address.startsWithIgnoreCase ("http://") || address.startsWithIgnoreCase ("https://");
        }
    };
} // namespace

ResultDialogWindow::ResultDialogWindow (const juce::String& title, juce::Component* content,
                                        juce::Component* centreAround, juce::Colour background,
                                        bool escapeKeyCloses, bool resizable,
                                        bool useBottomRightCornerResizer)
    : juce::DialogWindow (title, background, escapeKeyCloses, true)
{
    // The content stays its creator's, so deleting the window leaves the dialog alive. Passing
    // true sizes the window to the content, which must come before centring, as that uses the
    // window's width and height.
    setContentNonOwned (content, true);
    centreAroundComponent (centreAround, getWidth(), getHeight());
    setResizable (resizable, useBottomRightCornerResizer);
}

UploadResultDialog::UploadResultDialog (core::Ref<Service> uploader, const ServiceInfos& infos,
                                        const UploadResult& shown)
    : title (infos.name), logoView (new ImageURLComponent ("logo")), service (std::move (uploader)),
      result (&shown)
{
    logoView->setImagePlacement (juce::RectanglePlacement::centred |
                                 juce::RectanglePlacement::onlyReduceInSize);
    logoView->setImage (infos.logo);
    refreshThumbnail();

    // A non-empty secondUnusedText replaces the standard sentence entirely.
    const auto message = result->secondUnusedText.isNotEmpty()
                             ? result->secondUnusedText
                             : juce::translate ("Your file is available") + juce::translate (":");
    messageLabel = std::make_unique<juce::Label> (message, message);

    for (const auto& label : result->links.getAllKeys())
        linkButtons.add (new ReplyLinkButton (label, result->links[label]));

    addAndMakeVisible (*logoView);
    addAndMakeVisible (*messageLabel);
    const bool withThumbnail = result->thumbnail.isValid();
    if (withThumbnail)
    {
        thumbnailView.setImage (result->thumbnail);
        addAndMakeVisible (thumbnailView);
    }
    for (auto* link : linkButtons)
        addAndMakeVisible (link);

    // A failed result keeps its link buttons as hidden children, so they still count in the height
    // below. With message "x" and code "5" the untranslated text reads "Completed with error: x
    // (code:5)."; without a code it ends after the message.
    if (result->failed)
    {
        for (auto* link : linkButtons)
            link->setVisible (false);
        messageLabel->setText (
            juce::translate ("Completed with error") + juce::translate (":") + " " + result->message +
                (result->code.isNotEmpty() ? " (code:" + result->code + ")." : juce::String (".")),
            juce::dontSendNotification);
    }

    // Comes last because setSize() calls resized(), which needs the label and links in place. Two
    // links without a thumbnail give 280: the last link ends at 260, leaving 20 below it.
    setSize (300, 40 * linkButtons.size() + (withThumbnail ? result->thumbnail.getHeight() + 210 : 200));
}

UploadResultDialog::~UploadResultDialog()
{
    stopTimer (0);
    // The logo is reference counted and may outlive the dialog, so it is detached explicitly. The
    // listener is then removed before the window is deleted, so that the deletion sends no
    // visibility callback into a dialog being destroyed.
    removeChildComponent (logoView.get());
    // A window left open would show a dialog that is gone.
    if (auto* shown = window.getComponent())
        shown->removeComponentListener (this);
    delete window.getComponent();
    // The look may be the service's, which the member below may be the last to keep.
    setLookAndFeel (nullptr);
}

void UploadResultDialog::refreshThumbnail()
{
    logoView->setURL (juce::URL (result->thumbnailUrl), {});
}

void UploadResultDialog::resized()
{
    const int w = getWidth();
    logoView->setBounds (0, 20, w, 120);
    int b = 150;
    if (result->thumbnail.isValid())
    {
        thumbnailView.setBounds (10, 155, w - 20, result->thumbnail.getHeight());
        b = result->thumbnail.getHeight() + 160;
    }
    // `b` is the top of the message, 150 or 160 plus the thumbnail's height. Links follow from b +
    // 40, each 30 high with a gap of 10; the constructor's height depends on these numbers.
    messageLabel->setBounds (10, b, w - 20, 30);
    for (int i = 0; i < linkButtons.size(); ++i)
        linkButtons[i]->setBounds (10, b + 40 + 40 * i, w - 20, 30);
}

bool UploadResultDialog::canModalEventBeSentToComponent (const juce::Component* target)
{
    // The window is the modal dialog's parent, so its events would otherwise be blocked and its
    // close button would not work. Any ResultDialogWindow passes, not just this dialog's own.
    return dynamic_cast<const ResultDialogWindow*> (target) != nullptr;
}

void UploadResultDialog::timerCallback (int timerId)
{
    if (timerId == 0 && window != nullptr && logoView->isVisible())
        refreshThumbnail();
}

void UploadResultDialog::showInWindow()
{
    // On a second show the earlier modal state ends first. Its callback runs later from the
    // message loop, when the old window is deleted and `closed` is therefore null.
    if (isCurrentlyModal (false))
        exitModalState (0);
    if (auto* shown = window.getComponent())
        shown->removeComponentListener (this);
    delete window.getComponent();

    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    window = new ResultDialogWindow (
        title, this, focused != nullptr ? focused->getTopLevelComponent() : nullptr,
        getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId), true, false, false);
    window->setUsingNativeTitleBar (true);
    window->setAlwaysOnTop (true);
    // Hiding the window also ends the modal state, because JUCE cancels it for a component that is
    // no longer showing.
    window->addComponentListener (this);
    window->setVisible (true);
    // Closed, a dialog its keeper holds goes; a window replaced meanwhile (a second show) lets nothing go.
    enterModalState (true,
                     juce::ModalCallbackFunction::create (
                         [closed = juce::Component::SafePointer<ResultDialogWindow> (window.getComponent()),
                          dialog = juce::Component::SafePointer<UploadResultDialog> (this)] (int)
                         {
                             if (closed != nullptr && dialog != nullptr)
                                 ServiceManager::releaseWindow (*dialog);
                         }));
    followWindow();
}

void UploadResultDialog::followWindow()
{
    // A closed window is only hidden, and stays with its keeper: its thumbnail is not fetched for nobody.
    if (result->thumbnailUrl.isNotEmpty() && window != nullptr && window->isVisible())
    {
        // Starting a running timer again would reset its countdown, and this method can run twice
        // in one show.
        if (!isTimerRunning (0))
            startTimer (0, 5000);
    }
    else
        stopTimer (0);
}

} // namespace remote_media
