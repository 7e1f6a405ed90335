/*
 * Ties the names of the toolkit's widget colours to their numbers, passing one fixed table to the
 * inherited add in a single call. The class holds no data of its own.
 */
#include "skin/style/ViceColorProvider.h"

namespace torvane_program
{

// Names are matched as text, so a changed letter makes a different key. A new entry takes the next
// unused number in its widget's block, for example 0x20100403 after the transient info's text,
// which keeps it clear of the numbers already listed.
void ViceColorProvider::fillColourIds()
{
    // The identifiers of the general toolkit: one block of 0x100 per widget, from 0x20100100.
    add ({
        {"vice::HeaderComponentColourIds::background", 0x20100100},
        {"vice::HeaderComponentColourIds::text", 0x20100101},
        {"vice::HeaderComponentColourIds::activeText", 0x20100102},
        {"vice::HeaderComponentColourIds::innactiveText", 0x20100103},
        {"vice::HeaderComponentColourIds::topLine", 0x20100104},
        {"vice::HeaderComponentColourIds::gradientStart", 0x20100105},
        {"vice::HeaderComponentColourIds::gradientStop", 0x20100106},
        {"vice::HeaderComponentColourIds::bottomLine", 0x20100107},
        {"vice::HeaderComponentColourIds::highlight", 0x20100108},
        {"vice::HeaderComponentColourIds::subText", 0x20100109},
        {"vice::ViceTreeViewColourIds::highlight", 0x20100200},
        {"vice::ScrollBoxColourIds::background", 0x20100300},
        {"vice::ScrollBoxColourIds::outline", 0x20100301},
        {"vice::ScrollBoxColourIds::text", 0x20100302},
        {"vice::TransientInfoColourIds::background", 0x20100400},
        {"vice::TransientInfoColourIds::outline", 0x20100401},
        {"vice::TransientInfoColourIds::text", 0x20100402},
    });
}

} // namespace torvane_program
