/*
 * Shows the video engine's average frame rate in a row that a button folds and unfolds. The button
 * starts or stops the refresh timer and lays the footer out again; resized alone decides which
 * labels are visible.
 */
#include "videobridge/VersionFooter.h"

#include "engine/session/Video.h"

namespace torvane_engine_video
{

VersionFooter::VersionFooter (torvane_engine::Video& videoObject) : video (videoObject)
{
    auto value = std::make_unique<juce::Label>();
    value->setJustificationType (juce::Justification::centredRight);
    auto name = std::make_unique<juce::Label> ("averageFps", "Average FPS:");
    addAndMakeVisible (*value);
    addAndMakeVisible (*name);
    // The two vectors run in parallel: resized uses one index for a row's value and name, so they
    // must grow together.
    valueLabels.push_back (std::move (value));
    nameLabels.push_back (std::move (name));

    toggle.setTooltip ("More infos");
    toggle.addListener (this);
    addAndMakeVisible (toggle);
}

VersionFooter::~VersionFooter()
{
    stopTimer();
    toggle.removeListener (this);
}

void VersionFooter::buttonClicked (juce::Button*)
{
    expanded = !expanded;
    toggle.setButtonText (expanded ? "-" : "+");
    toggle.setTooltip (expanded ? juce::translate ("Less infos") : juce::String ("More infos"));
    // The timer runs while the row is unfolded, and its first value arrives one period after the
    // click.
    if (expanded)
        startTimer (kRefreshMs);
    else
        stopTimer();
    resized();
}

void VersionFooter::timerCallback()
{
    lastFrameRate = juce::String (video.getOutputFrameRate());
    valueLabels.front()->setText (lastFrameRate, juce::dontSendNotification);
}

void VersionFooter::resized()
{
    // Hiding the labels first lets a folded or empty footer simply return below.
    for (auto* labels : {&valueLabels, &nameLabels})
        for (auto& label : *labels)
            label->setVisible (false);

    const int width = getWidth(), height = getHeight();
    if (width < 1 || height < 1)
        return;

    toggle.setBounds (width - 24, height - 30, 24, 20);
    if (!expanded)
        return;

    int y = height - 30;
    for (size_t row = 0; row < nameLabels.size(); ++row, y -= 20)
    {
        auto& name = *nameLabels[row];
        // With a name 80 wide in a footer 300 wide, the name starts at 10 and is 96 wide, and the
        // value runs from 96 to 277, next to the button at 276.
        const int d = name.getFont().getStringWidth (name.getText());
        name.setBounds (10, y, d + 16, 20);
        name.setVisible (true);
        auto& value = *valueLabels[row];
        value.setBounds (d + 16, y, width - 23 - d - 16, 20);
        value.setVisible (true);
    }
}

} // namespace torvane_engine_video
