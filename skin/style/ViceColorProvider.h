#pragma once

#include "skin/style/ColorIdProvider.h"

namespace torvane_program
{

/** The colour identifiers of the general widget toolkit (headers, tree views, scroll boxes, transient
    infos), by their names ("vice::ScrollBoxColourIds::text"). Message thread. */
class ViceColorProvider : public maquillage::ColorIdProvider
{
public:
    void fillColourIds() override;
};

} // namespace torvane_program
