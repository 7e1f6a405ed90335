#pragma once

#include "engine/core/EngineServices.h"

#include "settings/LocalisationListener.h"
#include "settings/ProductFeatures.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <map>
#include <memory>
#include <span>

namespace settings
{
class SettingsManager;
} // namespace settings

namespace torvane_engine
{

/** The preferences' tabbed panel: a button per page of the settings groups, in a fixed order, above the
    page shown. It makes each page the first time it is shown and keeps it, so a page shown again comes
    back with its state. The framework asks for a page component exactly when the page changes; the panel
    answers a holder of its kept page (the holder is the framework's to delete, the page stays the
    panel's). Message thread. */
class SettingsPanel : public juce::PreferencesPanel, public babylon::LocalisationListener
{
public:
    /** One page of the table: its name (the group's) and its icon, an SVG document. */
    struct PageEntry
    {
        const char* name;
        const char* icon;
        int iconSize;
    };

    /** The pages in button order: "General", "Audio", "Autopilot", "Recording", "Keyboard", "Midi",
        "Video". */
    static std::span<const PageEntry> getPageTable();

    /** Adds a button for each page that exists ("Video" with the "Selkirt" feature, every other page when
        the manager has an available group of its name) and shows "General". An icon that does not parse
        gives a button without image. The manager, and the services whose tracker hears the pages shown,
        outlive the panel. */
    explicit SettingsPanel (settings::SettingsManager& manager,
                            const ProductFeatures& features = getProductFeatures(),
                            std::span<const PageEntry> pages = getPageTable(),
                            EngineServices& services = EngineServices::program());

    /** Deletes the kept pages; the framework deletes the buttons and the holder. */
    ~SettingsPanel() override;

    /** The framework's page-change hook: the kept page of the name (made now at its first showing, with the
        panel's look-and-feel) in a new holder, or null for a name outside the table or without a page;
        records the name and calls pageChanged. */
    juce::Component* createComponentForPage (const juce::String& pageName) override;

    /** The page has become current: sends the analytics screen view "Preferences://" + name. */
    virtual void pageChanged (const juce::String& pageName);

    /** Gives every button its page name's translation. */
    void localisationChanged (const babylon::Localisation* localisation) override;

    /** Gives the kept pages the panel's look-and-feel of the moment (the window's, once the panel is in
        it). */
    void lookAndFeelChanged() override;

    /** The name of the page made current last; empty before the first. */
    const juce::String& getCurrentPageName() const noexcept { return currentPageName; }

    /** The kept page of the current page, or null when it has none. */
    juce::Component* getCurrentPageComponent() const;

    /** The button of the page, or null. */
    juce::DrawableButton* getPageButton (const juce::String& pageName) const;

    /** The pages' buttons, in order. */
    juce::Array<juce::DrawableButton*> getPageButtons() const;

private:
    juce::Component* findOrMakePage (const juce::String& pageName);
    void addPageButton (const PageEntry& entry);

    settings::SettingsManager& manager;
    EngineServices& services;
    std::span<const PageEntry> pages;
    std::map<juce::String, std::unique_ptr<juce::Component>> keptPages;
    juce::String currentPageName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsPanel)
};

} // namespace torvane_engine
