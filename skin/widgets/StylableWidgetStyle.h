#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

class GuiActionManager;
class LayoutComponentStyle;
class SkinSource;

/** The style operation shared by the stylable widgets: a described style with its text, the skin source
    whose images and fonts it names and the GUI action manager the widget's actions go through. Message
    thread. */
class StylableWidgetStyle
{
public:
    virtual ~StylableWidgetStyle() = default;

    /** Stores the skin source and the action manager (neither owned), takes the text when it is not empty
        and applies the style. */
    virtual void setStyle (const LayoutComponentStyle& style, const juce::String& text, SkinSource* source,
                           GuiActionManager* actions);

    /** The skin source of the last style, or null. */
    SkinSource* getStyleSource() const noexcept { return styleSource; }

    /** The action manager of the last style, or null. */
    GuiActionManager* getActionManager() const noexcept { return actionManager; }

protected:
    /** Remembers the skin source a widget was given by its skin element. */
    void setStyleSource (SkinSource* source) noexcept { styleSource = source; }

    /** Applies the described style with the stored source; does nothing by default. */
    virtual void applyStyleWithSource (const LayoutComponentStyle&) {}

    /** Takes a non-empty text of a style; does nothing by default. */
    virtual void takeStyleText (const juce::String&) {}

private:
    SkinSource* styleSource = nullptr;
    GuiActionManager* actionManager = nullptr;
};

} // namespace maquillage
