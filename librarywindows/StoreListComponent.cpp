/*
 * Shows a pack list under a header and swaps it for a spinner, a countdown or an error as the
 * catalogue loads or fails. The catalogue's notices touch only timers, counters and the async
 * update; handleAsyncUpdate then derives from them what is visible. When the countdown ends or
 * Retry is clicked, requestCatalogue starts the next load, whose notices begin the cycle again. A
 * subclass calls initialiseList last, and stopFollowingCatalogue first in its destructor.
 */
#include "librarywindows/StoreListComponent.h"

#include "packs/Store.h"

#include <utility>

namespace torvane_engine
{

namespace
{
    const juce::Colour kSpinnerColour (0xff555555);
} // namespace

StoreListComponent::StoreListComponent (StoreComponent* storePanel, Store* theStore)
    : owner (storePanel), store (theStore != nullptr ? theStore : Store::getInstance())
{
    titleLabel.setFont (titleFont);
    titleLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    titleLabel.setJustificationType (juce::Justification::centredBottom);
    subtitleLabel.setFont (subtitleFont);
    subtitleLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    subtitleLabel.setJustificationType (juce::Justification::centredTop);

    // Back to front: list, error, Retry, then the header and titles, then the footer as they come.
    addAndMakeVisible (listBox);
    listBox.setRowHeight (kRowHeight);

    errorLabel.setText ("Oops, something went wrong", juce::dontSendNotification);
    errorLabel.setFont (juce::Font (40.0f));
    errorLabel.setJustificationType (juce::Justification::centredTop);

    retryButton = std::make_unique<StoreGenericButton> ("Retry");
    retryButton->setButtonText ("Retry");
    retryButton->addListener (this);

    // Added hidden: handleAsyncUpdate shows both once the automatic retries are used up.
    addChildComponent (errorLabel);
    addChildComponent (*retryButton);
    addAndMakeVisible (titleLabel);
    addAndMakeVisible (subtitleLabel);
}

StoreListComponent::~StoreListComponent()
{
    // Comes before the timers are stopped, since a later notice could start them again. It does
    // nothing if the subclass has already called it.
    stopFollowingCatalogue();

    cancelPendingUpdate();
    stopTimer (kCountdownTimer);
    stopTimer (kAnimationTimer);
    header.reset();
    retryButton.reset();
    footer.reset();
}

void StoreListComponent::stopFollowingCatalogue()
{
    // The flag is set only when there is a store, so a true flag also proves the pointer is not
    // null.
    if (std::exchange (followingCatalogue, false))
        store->getInapplist().removeListener (this);
}

void StoreListComponent::setTitles (const juce::String& title, const juce::String& subtitle)
{
    titleLabel.setText (title, juce::dontSendNotification);
    subtitleLabel.setText (subtitle, juce::dontSendNotification);
}

void StoreListComponent::setHeader (std::unique_ptr<juce::Drawable> newHeader)
{
    // The old header leaves the panel before the assignment below deletes it.
    if (header != nullptr)
        removeChildComponent (header.get());

    header = std::move (newHeader);

    if (header != nullptr)
        addAndMakeVisible (*header);

    // A new header is added in front, so the titles, and then the footer, are raised above it
    // again.
    titleLabel.toFront (false);
    subtitleLabel.toFront (false);

    if (footer != nullptr)
        footer->toFront (false);
}

void StoreListComponent::setFooter (std::unique_ptr<juce::Component> newFooter)
{
    if (footer != nullptr)
        removeChildComponent (footer.get());

    footer = std::move (newFooter);

    if (footer != nullptr)
        addAndMakeVisible (*footer);
}

void StoreListComponent::initialiseList()
{
    listBox.setModel (this);

    // Only now, with the subclass made, may the catalogue thread call the panel.
    if (store != nullptr && !followingCatalogue)
    {
        followingCatalogue = true;
        store->getInapplist().addListener (this);
    }
}

void StoreListComponent::inapplistLoadStarted (Inapplist&)
{
    // Every 30 ms the tick repaints the spinner. A running timer also tells handleAsyncUpdate to
    // hide the list.
    startTimer (kAnimationTimer, 30);
}

void StoreListComponent::inapplistLoaded (Inapplist&)
{
    // Timers and counter are cleared before the update is triggered, because handleAsyncUpdate
    // shows the list only when it finds them so.
    stopTimer (kAnimationTimer);
    stopTimer (kCountdownTimer);
    retryCount = 0;
    triggerAsyncUpdate();
}

void StoreListComponent::inapplistLoadFailed (Inapplist&)
{
    stopTimer (kCountdownTimer);
    // Failures 1 to 4 each start a countdown; the fifth exceeds kAutomaticRetries and ends in the
    // error. The local copy keeps this call's own count, whatever another thread writes
    // afterwards.
    const auto failures = ++retryCount;
    retryCountdown = kCountdownSeconds;

    if (failures > kAutomaticRetries)
    {
        stopTimer (kAnimationTimer);
        stopTimer (kCountdownTimer);
        triggerAsyncUpdate();
        return;
    }

    // The animation timer is left running here, so the spinner keeps turning during the countdown.
    triggerAsyncUpdate();
    startTimer (kCountdownTimer, 1000);
}

void StoreListComponent::timerCallback (int timerId)
{
    // Hiding these on each tick clears an earlier error as soon as a new load starts. The
    // decrement below is reached only for the countdown timer: from 5, the fifth one-second tick
    // gives 0 and asks for the load.
    if (timerId == kAnimationTimer)
    {
        retryButton->setVisible (false);
        errorLabel.setVisible (false);
    }
    else if (timerId == kCountdownTimer && --retryCountdown <= 0)
    {
        stopTimer (kCountdownTimer);
        requestCatalogue();
    }

    repaint();
}

void StoreListComponent::buttonClicked (juce::Button* button)
{
    if (button != retryButton.get())
        return;

    // Starting from 0 gives the new attempt its four automatic retries again.
    retryCount = 0;
    requestCatalogue();
}

void StoreListComponent::requestCatalogue()
{
    if (store != nullptr)
        store->refreshCatalogue();
}

void StoreListComponent::handleAsyncUpdate()
{
    const auto failed = retryCount.load() > kAutomaticRetries;
    errorLabel.setVisible (failed);
    retryButton->setVisible (failed);

    // Reads the visibility just set, so the order matters. Either timer running means a load or a
    // wait, during which the list and footer stay hidden.
    const auto showList =
        !retryButton->isVisible() && !isTimerRunning (kCountdownTimer) && !isTimerRunning (kAnimationTimer);
    listBox.setVisible (showList);

    if (footer != nullptr)
        footer->setVisible (showList);

    listBox.updateContent();
    // Needed even at an unchanged size, since resized() places the error and Retry only while the
    // error is visible.
    resized();
    repaint();
}

void StoreListComponent::resized()
{
    const auto width = getWidth(), height = getHeight();
    int headerHeight = 0;

    if (header != nullptr)
    {
        const auto drawing = header->getDrawableBounds();

        // An empty drawing would make the ratio divide by zero; its header gets no height instead.
        if (drawing.getWidth() > 0.0f && drawing.getHeight() > 0.0f)
            headerHeight =
                juce::roundToInt (static_cast<float> (width) / (drawing.getWidth() / drawing.getHeight()));

        const juce::Rectangle<float> area (0.0f, 0.0f, static_cast<float> (width),
                                           static_cast<float> (headerHeight));
        header->setTransformToFit (area, juce::RectanglePlacement::centred);
        header->setBounds (area.getSmallestIntegerContainer());

        // The title sits at the bottom of the upper half and the subtitle at the top of the lower,
        // so they meet in the middle.
        const auto half = juce::roundToInt (static_cast<float> (headerHeight) * 0.5f);
        titleLabel.setBounds (0, 0, width, half);
        subtitleLabel.setBounds (0, half, width, half);
    }

    // The footer keeps the height it came with; only its width follows the panel.
    const auto footerHeight = footer != nullptr ? footer->getHeight() : 0;
    listBox.setBounds (0, headerHeight, width, height - headerHeight - footerHeight);

    if (footer != nullptr)
        footer->setBounds (0, height - footerHeight, width, footerHeight);

    if (errorLabel.isVisible())
    {
        errorLabel.setBounds (0, headerHeight, width, 200);
        retryButton->setSize (100, 100);
        retryButton->setCentrePosition (getLocalBounds().getCentre());
    }
}

void StoreListComponent::paintOverChildren (juce::Graphics& g)
{
    const auto counting = isTimerRunning (kCountdownTimer);

    if (!counting && !isTimerRunning (kAnimationTimer))
        return;

    const auto width = getWidth(), height = getHeight();
    // The spinner takes the middle third. At 600 × 640, a is 200 and b is 213, which leaves 200 ×
    // 214, the rounding remainder going to the middle.
    const auto a = width / 3, b = height / 3;
    getLookAndFeel().drawSpinningWaitAnimation (g, kSpinnerColour, a, b, juce::jmax (0, width - 2 * a),
                                                juce::jmax (0, height - 2 * b));

    if (counting)
        g.drawText ("Retrying in " + juce::String (retryCountdown.load()) + "s", getLocalBounds(),
                    juce::Justification::centred, true);
}

} // namespace torvane_engine
