#pragma once

#include "librarywindows/StorePackCell.h"

namespace torvane_engine
{

/** A row of the sample pack list: artwork, title, description, tempo and key with their icons, the Play
    button that previews the pack's "preview" on the preview pad (one preview at a time for the whole
    program) and the action button. */
class StorePackListCell : public StorePackCell
{
public:
    /** A row of the services' store and preview pad, showing nothing yet. Message thread. */
    explicit StorePackListCell (const StoreServices& services);
    ~StorePackListCell() override;

    void resized() override;
    void paint (juce::Graphics& g) override;

    juce::Label& getKeyLabel() noexcept { return keyLabel; }

    /** Where the key icon is drawn. Message thread. */
    juce::Rectangle<float> getKeyIconArea() const noexcept { return keyIconArea; }

protected:
    void fillItem (const Inapplist::Item& item) override;
    void playClicked() override;
    double progressWithOtherPreview() const override { return 0.0; }

private:
    std::unique_ptr<juce::Drawable> keyIcon;
    juce::Label keyLabel;
    juce::Rectangle<float> keyIconArea;
};

} // namespace torvane_engine
