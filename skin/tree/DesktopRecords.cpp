#include "skin/tree/DesktopRecords.h"

#include <atomic>
#include <limits>
#include <map>

namespace maquillage
{

namespace
{
    juce::Component::SafePointer<juce::Component>& bodyRecord()
    {
        static juce::Component::SafePointer<juce::Component> body;
        return body;
    }

    // A peer goes with its component: the record follows the component and asks it for its peer.
    juce::Component::SafePointer<juce::Component>& focusRecord()
    {
        static juce::Component::SafePointer<juce::Component> window;
        return window;
    }

    std::atomic<int> presentationOptions{0};

    std::map<const juce::Component*, int>& levels()
    {
        static std::map<const juce::Component*, int> byWindow;
        return byWindow;
    }

    std::optional<juce::Array<juce::Rectangle<int>>>& installedAreas()
    {
        static std::optional<juce::Array<juce::Rectangle<int>>> areas;
        return areas;
    }

    constexpr int kFullScreenOptions = autoHideDock | autoHideMenuBar;
} // namespace

void setDesktopReferenceComponent (juce::Component* body)
{
    bodyRecord() = body;
}

juce::Component* getDesktopReferenceComponent() noexcept
{
    return bodyRecord().getComponent();
}

void setFocusWindow (juce::ComponentPeer* window)
{
    focusRecord() = window != nullptr ? &window->getComponent() : nullptr;
}

juce::ComponentPeer* getFocusWindow() noexcept
{
    auto* component = focusRecord().getComponent();
    return component != nullptr ? component->getPeer() : nullptr;
}

int getPresentationOptions() noexcept
{
    return presentationOptions.load();
}

void setPresentationOptions (int options, juce::ComponentPeer* window)
{
    const auto before = presentationOptions.exchange (options);
    const auto wasFullScreen = (before & kFullScreenOptions) == kFullScreenOptions;
    const auto isFullScreen = (options & kFullScreenOptions) == kFullScreenOptions;

    if (window != nullptr && wasFullScreen != isFullScreen)
        window->setFullScreen (isFullScreen);
}

void setWindowLevel (juce::ComponentPeer& window, int level)
{
    auto& known = levels();

    // Entries of windows that went are dropped on the way.
    for (auto it = known.begin(); it != known.end();)
    {
        bool alive = false;

        for (int i = 0; i < juce::ComponentPeer::getNumPeers() && !alive; ++i)
            alive = &juce::ComponentPeer::getPeer (i)->getComponent() == it->first;

        it = alive ? std::next (it) : known.erase (it);
    }

    known[&window.getComponent()] = level;
    window.setAlwaysOnTop (level >= popUpMenuWindowLevel);
}

int getWindowLevel (juce::ComponentPeer& window)
{
    auto found = levels().find (&window.getComponent());
    return found != levels().end() ? found->second : normalWindowLevel;
}

juce::Array<juce::Rectangle<int>> currentDisplayAreas()
{
    if (installedAreas().has_value())
        return *installedAreas();

    juce::Array<juce::Rectangle<int>> areas;

    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
        areas.add (display.totalArea);

    return areas;
}

void setDisplayAreasForTesting (std::optional<juce::Array<juce::Rectangle<int>>> areas)
{
    installedAreas() = std::move (areas);
}

juce::Rectangle<int> displayAreaContaining (const juce::Array<juce::Rectangle<int>>& areas,
                                            juce::Point<int> point)
{
    juce::Rectangle<int> nearest;
    auto best = std::numeric_limits<double>::max();

    for (const auto& area : areas)
    {
        if (area.contains (point))
            return area;

        const auto distance = area.getConstrainedPoint (point).getDistanceFrom (point);

        if (distance < best)
        {
            best = distance;
            nearest = area;
        }
    }

    return nearest;
}

} // namespace maquillage
