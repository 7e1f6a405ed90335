#pragma once

#include "settings/SettingsLabel.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace settings
{

/** One row of the association list: the audio effect's name, and a combo box of the video effects that
    chooses the one going with it. An association is a property set with the keys "audio", "video" and
    "videoShaderUri"; a video effect one with "video" and "videoShaderUri". Message thread only. */
class ComboItem : public juce::Component, private juce::ComboBox::Listener
{
public:
    /** Told when the user chose another video effect in a row. Message thread only. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** The item's choice changed; its current association says what it is now. Message thread only. */
        virtual void comboItemChanged (ComboItem& item) = 0;
    };

    /** The keys of associations and video effects. */
    static constexpr const char* kAudioKey = "audio";
    static constexpr const char* kVideoKey = "video";
    static constexpr const char* kShaderKey = "videoShaderUri";

    /** The row's item for the association, choosing among its own copy of the video effects. The video
        effect of the association is selected with an asynchronous change notification, which reaches
        the listener set by then. Message thread only. */
    ComboItem (int row, const juce::PropertySet& association,
               const std::vector<juce::PropertySet>& videoEffects);

    ~ComboItem() override;

    /** The one listener (may be null); not owned. Message thread only. */
    void setListener (Listener* newListener) noexcept { listener = newListener; }

    /** Selects the association's video effect, with an asynchronous change notification when the
        selection changes; the audio name stays. Message thread only. */
    void update (const juce::PropertySet& association);

    /** The selected video effect with the key "audio" set to this row's audio name; without a selection,
        the audio name and empty video texts. Message thread only. */
    juce::PropertySet getAssociation() const;

    /** The row the item was made for. */
    int getRow() const noexcept { return row; }

    /** The audio effect's name. */
    const juce::String& getAudioName() const noexcept { return audioName; }

    /** The video effects it chooses among, its own copy. */
    const std::vector<juce::PropertySet>& getVideoEffects() const noexcept { return videoEffects; }

    /** The video effect chooser. */
    juce::ComboBox& getComboBox() noexcept { return comboBox; }

    /** The audio effect's label. */
    juce::Label& getLabel() noexcept { return label; }

    /** The label on the left half, the chooser on the right half. Message thread only. */
    void resized() override;

private:
    Listener* listener = nullptr;
    juce::ComboBox comboBox;
    SettingsLabel label;
    std::vector<juce::PropertySet> videoEffects;
    int row;
    juce::String audioName;

    void select (const juce::PropertySet& association);
    void comboBoxChanged (juce::ComboBox*) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboItem)
};

} // namespace settings
