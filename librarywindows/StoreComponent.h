#pragma once

#include "librarywindows/StoreServices.h"

#include "foundation/vice/SlidingPanelComponent.h"
#include "packs/Inapplist.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace torvane_engine
{

/** The store window's content: the pack list of the store (the video pack list in the video edition,
    made by the engine's video object through its hook), covering the whole component, and the index of
    the store's page. Message thread only. */
class StoreComponent : public juce::Component,
                       public vice::SlidingPanelComponent::Listener,
                       public Inapplist::Listener,
                       public juce::Timer,
                       public juce::AsyncUpdater,
                       public juce::Button::Listener
{
public:
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 640;

    /** A 600 × 640 store panel with its list, following the services' store's catalogue. Message thread. */
    explicit StoreComponent (const StoreServices& services);

    /** Unregisters from the catalogue, then deletes the list. */
    ~StoreComponent() override;

    /** Makes the index the current page (the sliding panel is asked to show it; it holds none). Message
        thread. */
    void setPage (int index);

    /** The current page's index. Message thread. */
    int getPage() const noexcept { return page; }

    /** The list shown, or null when none could be made. Message thread. */
    juce::Component* getContent() const noexcept { return content.get(); }

    /** What the panel was made with, the store filled in. */
    const StoreServices& getServices() const noexcept { return services; }

    void resized() override;
    void currentPanelChanged (int) override {}
    void timerCallback() override {}
    void handleAsyncUpdate() override {}
    void buttonClicked (juce::Button*) override {}

private:
    StoreServices services;
    vice::SlidingPanelComponent slidingPanel{vice::SlidingPanelComponent::Style::backToFirst};
    std::unique_ptr<juce::Component> content;
    int page = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StoreComponent)
};

} // namespace torvane_engine
