#pragma once

#include "packs/Inapplist.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvane_engine
{

class Store;

/** The store list's footer: "Last store update: " and the catalogue's date text, shown from the first
    successful load it hears of and kept through later failures. Message thread; the catalogue's notice
    only records the text. */
class ListFooter : public juce::Component, public Inapplist::Listener, private juce::AsyncUpdater
{
public:
    /** A footer following the store's catalogue (the process's store when null). Message thread. */
    explicit ListFooter (Store* store = nullptr);

    /** Unregisters before anything is destroyed. */
    ~ListFooter() override;

    void inapplistLoaded (Inapplist& catalogue) override;
    void handleAsyncUpdate() override;
    void resized() override;

    /** The date label. */
    juce::Label& getDateLabel() noexcept { return dateLabel; }

private:
    Inapplist* catalogue = nullptr;
    juce::Label dateLabel;
    juce::CriticalSection lock;
    juce::String lastUpdated;
};

} // namespace torvane_engine
