#pragma once

#include "skin/layout/TemplatedString.h"
#include "skin/style/BackgroundPainter.h"
#include "skin/style/BorderPainter.h"
#include "skin/style/TextPainter.h"
#include "skin/widgets/ComponentAdditionalBehaviour.h"

namespace maquillage
{

/** The skin's "block": a box painting its style's background (colour, image, overlay), a text and a border,
    showing the value of a control sent to it as text (with a pre-unit and a unit) and switching its
    painters to their active look on a logic value. It takes no mouse clicks of its own. Message thread. */
class StylableGenericComponent : public juce::ImageComponent,
                                 public ComponentAdditionalBehaviour,
                                 public juce::MessageListener
{
public:
    /** Told when the block's text changed. Message thread. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The block shows a new text. */
        virtual void blockTextChanged (StylableGenericComponent* block) = 0;
    };

    /** An empty block. */
    StylableGenericComponent();
    ~StylableGenericComponent() override;

    /** Adds the listener once (not owned). */
    void addListener (Listener* listener) { listeners.addIfNotAlreadyThere (listener); }
    /** Removes the listener. */
    void removeListener (Listener* listener) { listeners.removeFirstMatchingValue (listener); }

    juce::String getTypeName() const override { return "block"; }
    /** The text shown, with its pre-unit and unit. */
    juce::String getText() const override { return textPainter.getText(); }
    /** Reads "unit", "preunit", "numberOfDecimalPlaces", "background-image", "tooltipText" and
        "dynamicTooltipText", then applies the style. */
    void initialise (const LayoutComponentStyle& style, const juce::String&, SkinSource* source,
                     GuiActionManager*, const juce::XmlElement* element) override;
    /** Shows pre-unit + text + unit and tells the listeners. */
    void setText (const juce::String& newText) override;
    /** Applies the style to the three painters (the "background-image" parameter overriding the style's). */
    void applyStyle (const LayoutComponentStyle& style, SkinSource* source, bool repaintNow) override;
    /** A string, a number (with the decimal places, in plain digits) as text; a logic value switches the
        active look; a number that is NaN or infinite changes nothing. */
    void setControlValue (const control::ControlAddress& address,
                          const control::ControlValue& value) override;
    /** The text shown, as a string value. */
    control::ControlValue getControlValue (const control::ControlAddress& address = {}) const override;

    void setBackgroundColour (const juce::String& text) override;
    void setBackgroundColourActive (const juce::String& text) override;
    void setBackgroundOverlayColour (const juce::String& text) override;
    void setBackgroundOverlayColourActive (const juce::String& text) override;
    void setBorderColour (const juce::String& text) override;
    void setBorderColourOver (const juce::String& text) override;

    /** Passes the arguments to the background image texts and the text; true when anything changed. */
    bool setTemplateArguments (const juce::StringPairArray& arguments) override;
    /** Whether the text or a background image text holds a placeholder. */
    bool hasTemplateKeys() const override;
    /** Appends the keys of the text, the background image text and its enabled text. */
    void getTemplateKeys (juce::StringArray& keys) override;
    /** The text becomes the "default" property of the source's first selected item. */
    void dataSourceChanged (const DataSourceBase* source) override;
    void selectionChanged (const DataSourceBase* source) override;
    void enablementChanged (const DataSourceBase*) override {}

    /** A message of type 0 repaints (posted from other threads). */
    void handleMessage (const juce::Message& message) override;
    /** Background, text, then border, clipped to the border's outline when there is one. */
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Whether the painters show their active look. */
    bool isActiveLook() const noexcept { return backgroundPainter.isActive(); }

protected:
    /** The painter of the block's fill and picture, for blocks that show pictures of their own. */
    BackgroundPainter& getBackgroundPainter() noexcept { return backgroundPainter; }

private:
    bool backgroundImageIsEnabled() const { return backgroundImageEnabledText.toString() != "false"; }
    void applyTemplatedBackgroundImage();
    void tellListeners();
    juce::String formatNumber (double number) const;

    // More places than a double holds only show noise.
    static constexpr int kMaxDecimalPlaces = 20;

    juce::Array<Listener*> listeners;
    SkinSource* skinSource = nullptr;
    TextPainter textPainter;
    BorderPainter borderPainter;
    BackgroundPainter backgroundPainter;
    bool widthFollowsText = false;
    int lastTextWidth = 0;
    int numberOfDecimalPlaces = 2;
    juce::String unit, preunit;
    bool dynamicTooltip = false;
    TemplatedString backgroundImageText, backgroundImageEnabledText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StylableGenericComponent)
};

} // namespace maquillage
