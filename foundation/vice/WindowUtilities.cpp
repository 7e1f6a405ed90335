/*
 * Helpers around the JUCE desktop: display sizes, the application's menu, keyboard focus, snapshot
 * drawing and the curves that join two components. The menu functions share one process-wide model
 * pointer, which setMainMenu stores and then hands to whichever window is the main one at that
 * moment. The curve makers clear the caller's path and fill it, leaving the stroking to the
 * caller.
 */
#include "foundation/vice/WindowUtilities.h"

#include "foundation/vice/Window.h"

#include <cmath>

namespace vice
{

namespace
{
    juce::MenuBarModel*& installedMainMenu()
    {
        // Not owned, so the menu has to be cleared or replaced before its model is deleted, or
        // this pointer dangles.
        static juce::MenuBarModel* model = nullptr;
        return model;
    }

    void addSCurve (juce::Point<float> from, juce::Point<float> to, juce::Path& path)
    {
        // Both control points lie at the mean height, so the curve leaves and arrives vertically:
        // from (0, 0) to (100, 80) they are (0, 40) and (100, 40).
        const auto middle = (from.y + to.y) * 0.5f;
        path.startNewSubPath (from);
        path.cubicTo ({from.x, middle}, {to.x, middle}, to);
    }
} // namespace

void getLargestDisplaySize (int32_t& width, int32_t& height)
{
    width = 0;
    height = 0;

    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
    {
        // The two maxima may come from different displays: 1920x1080 beside 1080x1920 gives
        // 1920x1920.
        width = juce::jmax (width, display.totalArea.getWidth());
        height = juce::jmax (height, display.totalArea.getHeight());
    }
}

void setMainMenu (juce::MenuBarModel* model)
{
    if (installedMainMenu() == model)
        return;

    // Stored before a window is looked for, so the model is kept even when there is no main window
    // yet.
    installedMainMenu() = model;

    if (auto* window = Window::getMainWindow())
        window->setMenuBar (model);
}

void clearMainMenu()
{
    setMainMenu (nullptr);
}

juce::MenuBarModel* getMainMenu() noexcept
{
    return installedMainMenu();
}

void focusFirstFocusableParent (juce::Component* component)
{
    if (component == nullptr)
        return;

    // The walk starts at the parent, so the component itself is passed over even when it wants the
    // focus.
    for (auto* parent = component->getParentComponent(); parent != nullptr;
         parent = parent->getParentComponent())
    {
        if (parent->getWantsKeyboardFocus())
        {
            parent->grabKeyboardFocus();
            return;
        }
    }
}

void drawComponentSnapshot (juce::Component& component, juce::Graphics& g, juce::Rectangle<float> destination,
                            juce::RectanglePlacement placement)
{
    const auto snapshot = component.createComponentSnapshot (component.getLocalBounds(), false, 1.0f);
    // The last argument draws the snapshot's own colours instead of using its alpha as a mask for
    // the current brush.
    g.drawImage (snapshot, destination, placement, false);
}

void makeCurvedConnection (const juce::Component& a, const juce::Component& b, juce::Path& path)
{
    // Bounds are relative to each component's own parent, so the two need the same parent for the
    // curve to meet both.
    const auto from = a.getBounds().getCentre().toFloat();
    const auto to = b.getBounds().getCentre().toFloat();
    // From (0, 0) to (100, 50) the ratio is 2 and the control points are (100, 0) and (0, 50); to
    // (50, 100) it is 0.5 and they are (0, 100) and (50, 0).
    const auto dx = to.x - from.x;
    const auto dy = to.y - from.y;

    path.clear();
    path.startNewSubPath (from);

    // Centres at the same height count as not mostly horizontal, as documented.
    if (dy != 0.0f && std::abs (dx / dy) > 1.0f)
        path.cubicTo ({to.x, from.y}, {from.x, to.y}, to);
    else
        path.cubicTo ({from.x, to.y}, {to.x, from.y}, to);
}

void makeSCurveConnection (const juce::Component& a, const juce::Component& b, juce::Path& path)
{
    path.clear();
    addSCurve (a.getBounds().getCentre().toFloat(), b.getBounds().getCentre().toFloat(), path);
}

void makeSCurveConnectionIn (const juce::Component& a, const juce::Component& b,
                             const juce::Component& target, juce::Path& path)
{
    // A null source means screen coordinates, so the two components and the target may have
    // different parents.
    const auto from = target.getLocalPoint (nullptr, a.getScreenBounds().getCentre()).toFloat();
    const auto to = target.getLocalPoint (nullptr, b.getScreenBounds().getCentre()).toFloat();

    path.clear();
    addSCurve (from, to, path);
}

void fillDisplayBelowMenuBar (juce::Component& component)
{
    const auto centre = component.getScreenBounds().getCentre();

    // A 1920x1080 display at the origin gives y 22 and height 1058; without a display the bounds
    // stay as they are.
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (centre))
        component.setBounds (display->totalArea.withTrimmedTop (22));
}

void setResizeLimitsToDisplays (juce::ResizableWindow& window, int32_t minimumWidth, int32_t minimumHeight)
{
    int32_t width = 0;
    int32_t height = 0;
    getLargestDisplaySize (width, height);
    window.setResizeLimits (minimumWidth, minimumHeight, width, height);
}

} // namespace vice
