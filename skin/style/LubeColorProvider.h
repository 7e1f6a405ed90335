#pragma once

#include "skin/style/ColorIdProvider.h"

namespace torvane_program
{

/** The colour identifiers of the typed-value widgets (tables and value lists), by their names
    ("lube::TableEditorColourIds::rowText"). Message thread. */
class LubeColorProvider : public maquillage::ColorIdProvider
{
public:
    void fillColourIds() override;
};

} // namespace torvane_program
