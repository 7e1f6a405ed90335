#pragma once

#include "packs/Inapplist.h"
#include "librarywindows/StoreGenericButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

namespace torvane_engine
{

class Store;
class StoreComponent;

/** The panel of one store list: a header image with a title and subtitle over it, the list of packs
    (rows from the subclass), a footer, and the loading behaviour: a spinner while the catalogue loads,
    "Retrying in Ns" for five seconds after a failure and a new load, four times, then "Oops, something
    went wrong" with a Retry button. Components change on the message thread only; the catalogue's
    notices start and stop the timers, change the counters and trigger the update. */
class StoreListComponent : public juce::Component,
                           public juce::ListBoxModel,
                           public Inapplist::Listener,
                           public juce::AsyncUpdater,
                           public juce::MultiTimer,
                           public juce::Button::Listener
{
public:
    static constexpr int kRowHeight = 80;
    static constexpr int kCountdownTimer = 0;
    static constexpr int kAnimationTimer = 1;
    static constexpr int kCountdownSeconds = 5;
    static constexpr int kAutomaticRetries = 4;

    /** A panel of the store panel, of the store's catalogue (the process's store when null), which it
        follows from `initialiseList` on. Message thread. */
    explicit StoreListComponent (StoreComponent* owner, Store* store = nullptr);

    /** Unregisters from the catalogue before anything is destroyed. */
    ~StoreListComponent() override;

    /** The texts over the header. Message thread. */
    void setTitles (const juce::String& title, const juce::String& subtitle);

    /** Replaces the header image (the old one is deleted); the titles stay in front. Message thread. */
    void setHeader (std::unique_ptr<juce::Drawable> header);

    /** Takes the footer. Message thread. */
    void setFooter (std::unique_ptr<juce::Component> footer);

    /** Makes this the list's model and starts following the catalogue (a load that has ended is replayed
        at once): the subclass's last construction step. Message thread. */
    void initialiseList();

    void inapplistLoadStarted (Inapplist&) override;
    void inapplistLoaded (Inapplist&) override;
    void inapplistLoadFailed (Inapplist&) override;
    void handleAsyncUpdate() override;
    void timerCallback (int timerId) override;
    void buttonClicked (juce::Button* button) override;
    void resized() override;
    void paintOverChildren (juce::Graphics& g) override;

    juce::ListBox& getListBox() noexcept { return listBox; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::Label& getSubtitleLabel() noexcept { return subtitleLabel; }
    juce::Label& getErrorLabel() noexcept { return errorLabel; }
    juce::Button& getRetryButton() noexcept { return *retryButton; }
    juce::Drawable* getHeader() const noexcept { return header.get(); }
    juce::Component* getFooter() const noexcept { return footer.get(); }
    int getRetryCount() const noexcept { return retryCount.load(); }
    int getRetryCountdown() const noexcept { return retryCountdown.load(); }

protected:
    /** Asks the store for a new load: the countdown's end and Retry. Message thread. */
    virtual void requestCatalogue();

    /** Unregisters from the catalogue (once). Subclasses call it first in their destructors, so that the
        catalogue thread never calls into a panel whose subclass part is being destroyed. Message thread. */
    void stopFollowingCatalogue();

    /** The store the panel follows. */
    Store* getStore() const noexcept { return store; }
    StoreComponent* getOwner() const noexcept { return owner; }

private:
    StoreComponent* owner;
    Store* store;
    bool followingCatalogue = false;
    juce::ListBox listBox;
    std::unique_ptr<juce::Drawable> header;
    std::unique_ptr<juce::Component> footer;
    juce::Font titleFont{22.0f}, subtitleFont{14.0f};
    juce::Label titleLabel, subtitleLabel;
    std::atomic<int> retryCount{0};
    std::atomic<int> retryCountdown{0};
    std::unique_ptr<StoreGenericButton> retryButton;
    juce::Label errorLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StoreListComponent)
};

} // namespace torvane_engine
