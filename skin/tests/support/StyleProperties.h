#pragma once

#include "skin/style/LayoutComponentStyle.h"

#include <initializer_list>
#include <utility>

namespace skin_testing
{

/** A style holding the given properties, as a skin's style element would give them. */
inline maquillage::LayoutComponentStyle
styleOf (std::initializer_list<std::pair<const char*, const char*>> properties)
{
    maquillage::LayoutComponentStyle style;

    for (const auto& [name, value] : properties)
        style.setProperty (name, value);

    return style;
}

} // namespace skin_testing
