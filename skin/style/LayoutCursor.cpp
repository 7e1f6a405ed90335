/*
 * Turns a cursor text into either a standard type or an image name, and turns that state back into
 * a text or a juce::MouseCursor. Both directions use one name table whose index is the numeric
 * cursor type. A non-empty image name goes before the type, which stays behind it as the fallback.
 */
#include "skin/style/LayoutCursor.h"

#include "skin/layout/SkinSource.h"

namespace maquillage
{
namespace
{
    // In the order of the toolkit's standard cursor types; the parent cursor (0) has no text form.
    constexpr const char* kStandardNames[] = {"",
                                              "NoCursor",
                                              "NormalCursor",
                                              "WaitCursor",
                                              "IBeamCursor",
                                              "CrosshairCursor",
                                              "CopyingCursor",
                                              "PointingHandCursor",
                                              "DraggingHandCursor",
                                              "LeftRightResizeCursor",
                                              "UpDownResizeCursor",
                                              "UpDownLeftRightResizeCursor",
                                              "TopEdgeResizeCursor",
                                              "BottomEdgeResizeCursor",
                                              "LeftEdgeResizeCursor",
                                              "RightEdgeResizeCursor",
                                              "TopLeftCornerResizeCursor",
                                              "TopRightCornerResizeCursor",
                                              "BottomLeftCornerResizeCursor",
                                              "BottomRightCornerResizeCursor"};
    constexpr int kNumStandard = (int) std::size (kStandardNames);
} // namespace

LayoutCursor& LayoutCursor::operator= (const juce::String& text)
{
    // An image name outranks the type in toString and getMouseCursor, so an old one must go before
    // a standard name can take effect.
    customName.clear();

    if (text == "FromParent")
    {
        fromParent = true;
    }
    else
    {
        int found = -1;

        // Starts at 1 so that no text selects the parent cursor; "WaitCursor" gives 3.
        for (int i = 1; i < kNumStandard; ++i)
            if (text == kStandardNames[i])
                found = i;

        // A word outside the table counts as an image name, and cursorType keeps its former value
        // for use when that image does not load.
        if (found > 0)
            cursorType = found;
        else
            customName = text;
    }

    set = true;
    return *this;
}

juce::String LayoutCursor::toString() const
{
    if (customName.isNotEmpty())
        return customName;

    if (cursorType == juce::MouseCursor::ParentCursor || !juce::isPositiveAndBelow (cursorType, kNumStandard))
        return "NormalCursor";

    return kStandardNames[cursorType];
}

juce::MouseCursor LayoutCursor::getMouseCursor (SkinSource* source) const
{
    if (source != nullptr && customName.isNotEmpty())
    {
        const auto image = source->loadImage (customName, -1);

        if (image.isValid())
            return juce::MouseCursor (image, 0, 0);
    }

    // The range is checked before the cast because assignment from int stores numbers unchecked;
    // 20 or -1 gives the normal cursor.
    const auto type = juce::isPositiveAndBelow (cursorType, kNumStandard)
                          ? static_cast<juce::MouseCursor::StandardCursorType> (cursorType)
                          : juce::MouseCursor::NormalCursor;
    return juce::MouseCursor (type);
}

} // namespace maquillage
