#pragma once

#include "skin/style/LayoutBool.h"
#include "skin/style/LayoutInt.h"
#include "skin/style/LayoutPosition.h"

namespace maquillage
{

/** Where the solver last put a node: visible, x and y in its parent, the inner width and height (each
    stamped with its pass), and the desktop mode last applied. Message thread. */
class LayoutComponentDisplayedStyle
{
public:
    LayoutBool visible{true};
    LayoutPosition x, y, width, height;
    LayoutInt isOnDesktop;
};

} // namespace maquillage
