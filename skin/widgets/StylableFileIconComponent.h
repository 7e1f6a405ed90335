#pragma once

#include "skin/layout/TemplatedString.h"
#include "skin/widgets/StylableGenericComponent.h"

namespace maquillage
{

/** The "fileIcon" widget: a block showing, centred, the desktop's icon for a file at the widget's size
    (32 when it has none) on its display's pixel density. The path comes from the "filePath" parameter
    (placeholders are filled from template arguments and stay for later ones), from a String control
    value or from the arguments. Message thread. */
class StylableFileIconComponent : public StylableGenericComponent
{
public:
    StylableFileIconComponent();

    juce::String getTypeName() const override { return "fileIcon"; }
    /** The block's, then the icon of the "filePath" parameter. */
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* source,
                     GuiActionManager* manager, const juce::XmlElement* element) override;
    /** The block's, then the icon again at the new look. */
    void applyStyle (const LayoutComponentStyle& style, SkinSource* source, bool repaintNow) override;
    /** A String value is the path of the icon shown (empty: none); other kinds go to the block. */
    void setControlValue (const control::ControlAddress& address,
                          const control::ControlValue& value) override;
    /** The resolved path as a String value. */
    control::ControlValue getControlValue (const control::ControlAddress& address = {}) const override;
    bool setTemplateArguments (const juce::StringPairArray& arguments) override;
    bool hasTemplateKeys() const override;
    void getTemplateKeys (juce::StringArray& keys) override;

    /** The icon shown; null when none. */
    const juce::Image& getIcon() const noexcept { return icon; }

    void resized() override;

private:
    /** Loads the icon of the path; a path given from outside also becomes the raw text. */
    void loadIcon (const juce::String& path, bool given);

    juce::Image icon;
    TemplatedString filePath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StylableFileIconComponent)
};

} // namespace maquillage
