#pragma once

#include "videobridge/VersionFooter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace settings
{
class SettingsManager;
} // namespace settings

namespace torvane_engine_video
{

/** The content of the preferences' "Video" page: a tab for each page of the video settings that has rows,
    and the frame-rate footer at the bottom. Message thread only. */
class VideoSettingsComponent : public juce::Component
{
public:
    /** The background of the component and of its tabs. */
    static const juce::Colour kBackground;

    /** Builds the pages from the settings (not owned) and the footer over the video object (not owned);
        both outlive the component. */
    VideoSettingsComponent (settings::SettingsManager& manager, torvane_engine::Video& video);

    ~VideoSettingsComponent() override;

    /** The tabs, one per page with rows. */
    juce::TabbedComponent& getTabs() noexcept { return tabs; }

    /** The footer. */
    VersionFooter& getFooter() noexcept { return footer; }

    void paint (juce::Graphics& g) override;

    /** The footer at the bottom (20 per row and 20 more high), the tabs above it below a 30-pixel margin. */
    void resized() override;

private:
    juce::TabbedComponent tabs{juce::TabbedButtonBar::TabsAtTop};
    VersionFooter footer;
};

} // namespace torvane_engine_video
