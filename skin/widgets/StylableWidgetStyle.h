#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

class SkinSource;

/** The skin source a stylable widget was given by its skin element, kept for the images and fonts its
    later styles name. Message thread. */
class StylableWidgetStyle
{
public:
    virtual ~StylableWidgetStyle() = default;

    /** The skin source the widget was given, or null. */
    SkinSource* getStyleSource() const noexcept { return styleSource; }

protected:
    /** Remembers the skin source a widget was given by its skin element. */
    void setStyleSource (SkinSource* source) noexcept { styleSource = source; }

private:
    SkinSource* styleSource = nullptr;
};

} // namespace maquillage
