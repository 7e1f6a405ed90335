#pragma once

#include "application/SkinBinaryData.h"

#include <memory>

namespace maquillage
{
class LayoutComponentFactory;
} // namespace maquillage

namespace torvane_program
{

/** The program's default skin: a new source over the built-in resource table, with an empty skin name
    and "application.xml" as its main document. Message thread. */
std::unique_ptr<SkinBinaryData> createBuiltInSkinSource();

/** The folder of a built-in skin on disk: none, the resources are compiled in. Any thread. */
juce::String getBuiltInSkinPath();

/** Registers the widget types the default skin uses that the registry does not make by itself yet (the
    block, the image button, the linear sliders and their debug twins); a type it already knows is left
    alone. Before the skin is loaded; message thread. */
void registerBuiltInSkinWidgetTypes (maquillage::LayoutComponentFactory& factory);

} // namespace torvane_program
