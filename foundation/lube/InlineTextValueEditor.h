#pragma once

#include "foundation/lube/TextValueEditor.h"

namespace lube
{

/** The single-line text value editor. Message thread only. */
class InlineTextValueEditor : public TextValueEditor
{
public:
    /** A text value editor switched to a single line. Message thread only. */
    InlineTextValueEditor() { setMultiLine (false); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InlineTextValueEditor)
};

} // namespace lube
