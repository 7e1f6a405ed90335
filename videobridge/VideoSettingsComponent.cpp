/*
 * Builds a tabbed view of the video settings above a footer whose height follows its row count.
 * The constructor creates each candidate page and drops those without properties, then hands the
 * rest to the tabs; this happens once, so later changes to the settings add no tab. After that,
 * paint and resized do the work, and resized asks the footer for its rows on each call.
 */
#include "videobridge/VideoSettingsComponent.h"

#include "settings/PropertyPage.h"
#include "settings/SettingsManager.h"

#include <vector>

namespace torvane_engine_video
{

const juce::Colour VideoSettingsComponent::kBackground{237, 237, 237};

VideoSettingsComponent::VideoSettingsComponent (settings::SettingsManager& manager,
                                                torvane_engine::Video& video)
    : footer (video)
{
    std::vector<std::unique_ptr<settings::PropertyPage>> pages;
    for (const char* name : {"General", "Effects", "Transitions", "Picture control"})
    {
        auto page = manager.createPropertyPage ("Video", std::make_unique<settings::PropertyPage>(), name);
        if (page->getNumProperties() == 0)
            continue;
        page->setName (name);
        pages.push_back (std::move (page));
    }
    // Ownership passes to the tabs here: the last argument makes them delete the page. The name is
    // read beforehand because release() empties the pointer, and arguments have no fixed order of
    // evaluation.
    for (auto& page : pages)
    {
        const auto name = page->getName();
        tabs.addTab (name, kBackground, page.release(), true);
    }
    addAndMakeVisible (tabs);
    addAndMakeVisible (footer);
}

VideoSettingsComponent::~VideoSettingsComponent() = default;

void VideoSettingsComponent::paint (juce::Graphics& g)
{
    g.fillAll (kBackground);
}

void VideoSettingsComponent::resized()
{
    const int rows = footer.getNumRows();
    // Without rows the tabs take the footer's 20-pixel padding too, and the footer's bounds are
    // left as they were.
    if (rows == 0)
    {
        tabs.setBounds (0, 30, getWidth(), getHeight() - 30);
        return;
    }
    const int footerHeight = 20 * rows + 20;
    footer.setBounds (0, getHeight() - footerHeight, getWidth(), footerHeight);
    // Ends exactly where the footer starts: with 3 rows the footer is 80 high, and the tabs are
    // getHeight() - 110 high from y = 30, ending at getHeight() - 80.
    tabs.setBounds (0, 30, getWidth(), getHeight() - 20 * rows - 50);
}

} // namespace torvane_engine_video
