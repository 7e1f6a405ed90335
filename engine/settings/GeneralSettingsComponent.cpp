/*
 * Builds a page of setting rows, each a label with a list or a tick box made on the settings
 * manager's value for its id. The product features decide which rows exist: a row that does not
 * apply stays default-constructed, and its null label is what the layout tests before giving it
 * space. The rows are created once in the constructor, while their positions are worked out afresh
 * on each resize.
 */
#include "engine/settings/GeneralSettingsComponent.h"

#include "engine/settings/TorvaneSettingsProvider.h"
#include "settings/ListPropertyEditor.h"
#include "settings/SettingsManager.h"

namespace torvane_engine
{
namespace
{
    const juce::Colour kPageColour (237, 237, 237);
} // namespace

juce::StringArray GeneralSettingsComponent::getExclusiveModeNames (const ProductFeatures& features)
{
    // The shorter list is the start of the longer one, so indices 0 and 1 name the same modes in
    // both products.
    if (features.selkirt)
        return {"Grid", "Column"};

    return {"Grid", "Column", "Line", "None"};
}

juce::StringArray GeneralSettingsComponent::getAdsrSnapNames()
{
    // "disabled" takes index 0, so the fractions follow at 1 to 4, from "1/16 of a beat" to "1/2
    // of a beat".
    juce::StringArray names ("disabled");

    for (auto* fraction : {"1/16", "1/8", "1/4", "1/2"})
        names.add (juce::String (fraction) + " of a beat");

    return names;
}

GeneralSettingsComponent::GeneralSettingsComponent (settings::SettingsManager& manager,
                                                    const ProductFeatures& features)
{
    using P = TorvaneSettingsProvider;
    setOpaque (true);

    // Made in this order; laid out in another (see resized).
    exclusivePlay = makeList (manager, P::kExclusiveColumnModeId, "Exclusive play", getExclusiveModeNames (features));
    oneShotRetrigger = makeBox (manager, P::kOneShotRetriggerModeId, "One shot retrigger", "One shot retrigger");
    showTooltips = makeBox (manager, P::kShowTooltipsId, "Show tooltips", "Show tooltips");

    // One row serves two settings: which id it is bound to depends on the product, its place in
    // the layout does not.
    if (features.audioPluginSpec)
        sync = makeBox (manager, P::kSyncWithHostId, "Sync with host", "Sync with Host");
    else
        sync = makeBox (manager, P::kDisplayLinkButtonId, "Display Ableton Link button", "Display Ableton Link button");

    masterClockBeats = makeList (manager, P::kMasterClockNumBeatsId, "Master clock beat count", getMasterClockBeatNames());

    // When the feature rules the row out, adsrSnap.label stays null and resized() closes the gap.
    if (!features.selkirt)
        adsrSnap = makeList (manager, P::kAdsrEditSnapId, "ADSR grid snap", getAdsrSnapNames());

    if (features.drumming)
        drumRecording = makeList (manager, P::kDrumPadRecordingModeId, "Finger drumming record mode",
                                  getDrumRecordingModeNames());

    metronomeSound = makeList (manager, P::kMetronomeSoundId, "Metronome sound", getMetronomeSoundNames());
    focusPadOnPlay = makeBox (manager, P::kFocusPadOnPlayId, "Focus pad on play", "Focus pad on play");
}

GeneralSettingsComponent::~GeneralSettingsComponent()
{
    removeAllChildren();
}

// The components live on the heap, so the page's child pointers stay valid when the row is moved
// into its member.
GeneralSettingsComponent::Row GeneralSettingsComponent::makeList (settings::SettingsManager& manager, int id,
                                                                  const juce::String& title,
                                                                  const juce::StringArray& choices)
{
    Row row;
    row.label = std::make_unique<settings::SettingsLabel> (title, title);
    row.editor = settings::ListPropertyEditor (choices).createComponent (manager.getValue (id));
    row.isList = true;
    addAndMakeVisible (*row.label);

    if (row.editor != nullptr)
        addAndMakeVisible (*row.editor);

    return row;
}

GeneralSettingsComponent::Row GeneralSettingsComponent::makeBox (settings::SettingsManager& manager, int id,
                                                                 const juce::String& name, const juce::String& text)
{
    Row row;
    row.label = std::make_unique<settings::SettingsLabel> (name, text);
    // The boxes are all made by the one boxEditor member; only the value handed to it differs.
    row.editor = boxEditor.createComponent (manager.getValue (id));
    addAndMakeVisible (*row.label);

    if (row.editor != nullptr)
        addAndMakeVisible (*row.editor);

    return row;
}

void GeneralSettingsComponent::paint (juce::Graphics& g)
{
    // Covers the whole area, as the opaque flag set in the constructor requires.
    g.fillAll (kPageColour);
}

void GeneralSettingsComponent::place (Row& row, int y)
{
    // A row that was never made has no label.
    if (row.label == nullptr)
        return;

    const auto width = getWidth();
    row.label->setBounds (10, y, (width - 20) / 2, 40);

    if (row.editor == nullptr)
        return;

    // Both kinds end 10 pixels from the right edge: at a width of 400 a list spans 280 to 390 and
    // a box 360 to 390.
    if (row.isList)
        row.editor->setBounds (width - 120, y + 5, 110, 30);
    else
        row.editor->setBounds (width - 40, y + 5, 30, 30);
}

void GeneralSettingsComponent::resized()
{
    place (showTooltips, 10);
    place (exclusivePlay, 60);
    place (oneShotRetrigger, 110);
    place (masterClockBeats, 160);

    // Below the four fixed rows the position depends on the optional ones. With both present the
    // ADSR row is at 210, sync at 260, drum recording at 310, metronome at 360 and focus at 410;
    // with neither, sync is at 210, metronome at 260 and focus at 310.
    int next = 210;

    if (adsrSnap.label != nullptr)
    {
        place (adsrSnap, 210);
        next = 260;
    }

    place (sync, next);
    next += 50;

    if (drumRecording.label != nullptr)
    {
        place (drumRecording, next);
        next += 50;
    }

    place (metronomeSound, next);
    place (focusPadOnPlay, next + 50);
}

GeneralSettings::GeneralSettings (settings::SettingsManager& settingsManager)
    : settings::SettingsGroup ("General"), manager (settingsManager)
{
}

std::unique_ptr<juce::Component> GeneralSettings::createComponent()
{
    return std::make_unique<GeneralSettingsComponent> (manager);
}

} // namespace torvane_engine
