/*
 * Builds a page of three rows, each a label and a list made on the settings manager's value for
 * one id. The choices are gathered first, a local helper then makes the rows one by one, and the
 * layout walks them in the same order. The group at the end creates the page on demand, passing
 * the running session's autopilot or null.
 */
#include "engine/settings/AutopilotSettingsComponent.h"

#include "engine/graph/Autopilot.h"
#include "engine/session/Session.h"
#include "engine/settings/TorvaneSettingsProvider.h"
#include "settings/ListPropertyEditor.h"
#include "settings/SettingsManager.h"

namespace torvane_engine
{

juce::StringArray AutopilotSettingsComponent::getAdvanceSpeedNames()
{
    juce::StringArray names;

    // Entry i names speed i; the cast drops a fraction, so 4.0 would read "4 beats".
    for (auto beats : Autopilot::getAdvanceSpeeds())
        names.add (juce::String ((int) beats) + " beats");

    return names;
}

juce::StringArray AutopilotSettingsComponent::getMaxPlayingPadNames (const ProductFeatures& features)
{
    juce::StringArray names;

    // The index is one less than the number shown: "1" is index 0, and "8" is index 7.
    for (int pads = 1; pads <= (features.selkirt ? 8 : 10); ++pads)
        names.add (juce::String (pads));

    return names;
}

AutopilotSettingsComponent::AutopilotSettingsComponent (settings::SettingsManager& manager,
                                                        const Autopilot* autopilot,
                                                        const ProductFeatures& features)
{
    using P = TorvaneSettingsProvider;
    setOpaque (true);

    juce::StringArray patterns;

    // Without an autopilot the pattern row is still made, with an empty list of choices.
    if (autopilot != nullptr)
        for (auto& name : autopilot->getModelNames())
            patterns.add (name);

    auto makeRow = [this, &manager] (std::unique_ptr<settings::SettingsLabel>& label,
                                     std::unique_ptr<juce::Component>& editor, int id, const juce::String& title,
                                     const juce::StringArray& choices)
    {
        label = std::make_unique<settings::SettingsLabel> (title, title);
        editor = settings::ListPropertyEditor (choices).createComponent (manager.getValue (id));
        addAndMakeVisible (*label);

        if (editor != nullptr)
            addAndMakeVisible (*editor);
    };

    makeRow (patternLabel, patternList, P::kAutopilotPatternId, "Autopilot pattern", patterns);
    makeRow (speedLabel, speedList, P::kAutopilotAdvanceSpeedId, "Autopilot advance speed", getAdvanceSpeedNames());
    makeRow (padsLabel, padsList, P::kAutopilotMaxPlayingPadsId, "Autopilot max playing pads",
             getMaxPlayingPadNames (features));
}

AutopilotSettingsComponent::~AutopilotSettingsComponent()
{
    // Detaches the children while the members still own them.
    removeAllChildren();
}

void AutopilotSettingsComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (237, 237, 237));
}

void AutopilotSettingsComponent::resized()
{
    const auto width = getWidth();
    const auto labelWidth = (width - 20) / 2;
    int y = 10;

    // A row without a list keeps its 50 pixels, so the labels stand at 10, 60 and 110. At a width
    // of 400 a label is 190 wide and its list runs from 280 to 390.
    for (auto [label, list] : {std::pair (patternLabel.get(), patternList.get()),
                               std::pair (speedLabel.get(), speedList.get()), std::pair (padsLabel.get(), padsList.get())})
    {
        label->setBounds (10, y, labelWidth, 40);

        if (list != nullptr)
            list->setBounds (width - 120, y + 5, 110, 30);

        y += 50;
    }
}

AutopilotSettings::AutopilotSettings (settings::SettingsManager& settingsManager)
    : settings::SettingsGroup ("Autopilot"), manager (settingsManager)
{
}

std::unique_ptr<juce::Component> AutopilotSettings::createComponent()
{
    // The page can be opened without a session; it then gets no autopilot.
    auto* session = Session::getInstance();
    return std::make_unique<AutopilotSettingsComponent> (manager, session != nullptr ? session->getAutopilot() : nullptr);
}

} // namespace torvane_engine
