#pragma once

#include "skin/style/ColorIdProvider.h"

namespace torvane_program
{

/** The colour identifiers of the framework's widgets, by their names ("PopupMenu::textColourId"). Message
    thread. */
class JuceColorProvider : public maquillage::ColorIdProvider
{
public:
    void fillColourIds() override;
};

} // namespace torvane_program
