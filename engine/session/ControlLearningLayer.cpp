/*
 * Finds the widget the mouse rests on, passes its address to the owner for learning, and paints
 * the overlay that marks what can be learnt. While the layer is visible a timer runs examine,
 * which gathers a candidate set of rectangles and addresses and commits it once it has stayed
 * unchanged long enough. Painting reads the committed set and walks the skin's layout tree. The
 * body pointer is set when a layout is complete and null while it is rebuilt, and each step that
 * needs it checks for that.
 */
#include "engine/session/ControlLearningLayer.h"

#include "engine/session/ControlLearning.h"

#include "control/ControlAddress.h"
#include "control/ControlCenter.h"
#include "control/ControlInfo.h"

namespace torvane_engine
{

namespace
{

    constexpr int layerTimer = 0;
    constexpr int layerTimerIntervalMs = 500;
    // Compared with "greater than" on ticks nominally 500 ms apart: a candidate first seen at 0 s
    // is still held back at exactly 1.0 s and is normally committed on the tick at 1.5 s.
    constexpr double restSeconds = 1.0;
    constexpr float nameFontHeight = 16.0f;
    constexpr float labelFontHeight = 12.0f;
    constexpr int labelGap = 10;

    std::vector<ControlLearningLayer::MouseSource> readDesktopMouseSources()
    {
        std::vector<ControlLearningLayer::MouseSource> sources;

        // A source may have no component under it; examine skips those.
        for (const auto& source : juce::Desktop::getInstance().getMouseSources())
            sources.push_back ({source.getComponentUnderMouse(), source.getScreenPosition()});

        return sources;
    }

} // namespace

ControlLearningLayer::ControlLearningLayer (ControlLearning& learningOwner, LearningSkin* learningSkin)
    : owner (learningOwner), skin (learningSkin), readMouseSources (readDesktopMouseSources),
      now ([] { return juce::Time::getCurrentTime(); })
{
    setName ("ControlLearningLayer");
    setComponentID ("ControlLearningLayer");

    if (skin != nullptr)
    {
        skin->addListener (*this);
        skin->setFullSizeStyle (*this);
        skin->setVisibleStyle (*this, false);
    }

    // Lets the mouse through to the widgets below. Otherwise JUCE would report this layer as the
    // component under the mouse and no widget would be found.
    setInterceptsMouseClicks (false, false);
    setVisible (false);
    setAlwaysOnTop (true);
}

ControlLearningLayer::~ControlLearningLayer()
{
    stopTimer (layerTimer);

    if (skin != nullptr)
        skin->removeListener (*this);
}

void ControlLearningLayer::setMouseSourceReader (MouseSourceReader reader)
{
    readMouseSources = std::move (reader);
}

void ControlLearningLayer::setClock (Clock clock)
{
    now = std::move (clock);
}

//==============================================================================
void ControlLearningLayer::visibilityChanged()
{
    // The timer follows the visible flag, so a hidden layer is not polled.
    if (isVisible())
        startTimer (layerTimer, layerTimerIntervalMs);
    else
        stopTimer (layerTimer);
}

void ControlLearningLayer::layoutInitializationComplete()
{
    body = skin != nullptr ? skin->getBodyComponent() : nullptr;
}

void ControlLearningLayer::layoutWillBeReInitialized()
{
    // The old body must not be used during the rebuild; until the next layout is complete, examine
    // and paint find no widgets.
    body = nullptr;
}

void ControlLearningLayer::timerCallback (int timerId)
{
    if (timerId == layerTimer)
        examine();
}

void ControlLearningLayer::refreshAfterLearn()
{
    force = true;
    // Examines at once instead of waiting for the next tick.
    examine();
}

//==============================================================================
juce::String ControlLearningLayer::getLearnableAddress (const juce::Component& node) const
{
    if (skin == nullptr)
        return {};

    const auto attributes = skin->getAttributes (node);

    // The first non-empty mouse address wins, and value-changed addresses count only when there is
    // none. Mouse addresses {"", "A"} with value-changed {"B"} give "A"; {""} with {"B"} gives
    // "B".
    for (const auto& address : attributes.mouseAddresses)
        if (address.isNotEmpty())
            return address;

    return attributes.valueChangedAddresses.isEmpty() ? juce::String() : attributes.valueChangedAddresses[0];
}

bool ControlLearningLayer::isLearnable (juce::Component& node) const
{
    if (body == nullptr || &node == this || !node.isShowing())
        return false;

    const auto id = node.getComponentID();
    // Ids in alwaysShownIds qualify even when they are excluded or have no address.
    return (!isExcluded (id) && getLearnableAddress (node).isNotEmpty()) || alwaysShownIds.contains (id);
}

juce::Component* ControlLearningLayer::findLearnableComponent (juce::Component* underMouse) const
{
    if (skin == nullptr || underMouse == nullptr)
        return nullptr;

    const auto qualifies = [this] (const juce::Component& node)
    { return !isExcluded (node.getComponentID()) && getLearnableAddress (node).isNotEmpty(); };

    // A layout node under the mouse that does not qualify is not the end: the search goes on to
    // its nearest layout ancestor.
    if (skin->isLayoutNode (*underMouse) && qualifies (*underMouse))
        return underMouse;

    // The mouse is often over an inner child that is no layout node. The nearest layout ancestor
    // alone decides; if it does not qualify, nodes further up are not tried.
    for (auto* ancestor = underMouse->getParentComponent(); ancestor != nullptr;
         ancestor = ancestor->getParentComponent())
        if (skin->isLayoutNode (*ancestor))
            return qualifies (*ancestor) ? ancestor : nullptr;

    return nullptr;
}

juce::Rectangle<int> ControlLearningLayer::getNodeRectangle (juce::Component& node) const
{
    if (body == nullptr)
        return {};

    // The body's bounds are already in its parent's coordinates, which is what this method
    // returns.
    if (&node == body)
        return body->getBounds();

    // Converts to body coordinates, then shifts by the body's position. A 30 by 40 node at (5, 5)
    // in a body at (10, 20) gives (15, 25, 30, 40).
    return body->getLocalArea (&node, node.getLocalBounds()) + body->getPosition();
}

//==============================================================================
void ControlLearningLayer::examine()
{
    juce::Array<juce::Rectangle<int>> rectangles;
    juce::StringArray addresses;
    juce::String hint;

    if (body != nullptr && skin != nullptr)
    {
        // The first source with a learnable component ends the loop, so at most one address is
        // gathered.
        for (const auto& source : readMouseSources())
        {
            if (source.componentUnderMouse == nullptr)
                continue;

            if (source.screenPosition == lastMousePosition && force)
                continue;

            force = false;
            lastMousePosition = source.screenPosition;

            if (auto* node = findLearnableComponent (source.componentUnderMouse))
            {
                const auto attributes = skin->getAttributes (*node);
                rectangles.add (getNodeRectangle (*node));
                // A node marked as not learnable keeps its rectangle but gets an empty address,
                // which leads to a cancel below.
                addresses.add (attributes.learnable ? getLearnableAddress (*node) : juce::String());
                hint = attributes.mappingHint;
                break;
            }
        }

        // These come after the mouse's node, so when there is one, rectangle 0 and address 0
        // belong together. They bring no address, so there can be more rectangles than addresses.
        for (const auto& id : alwaysShownIds)
            if (auto* shown = skin->getComponent (id))
                rectangles.add (getNodeRectangle (*shown));
    }

    const auto time = now();

    // Any change in the rectangles starts the rest time afresh, so moving across widgets commits
    // nothing on the way.
    if (rectangles != candidateRectangles)
    {
        candidateRectangles = rectangles;
        candidateAddresses = addresses;
        candidateHint = hint;
        candidateTime = time;
    }

    if ((time - candidateTime).inSeconds() <= restSeconds)
        return;

    // Without this check a resting mouse would ask for the same learn again on each tick.
    if (committedAddresses == candidateAddresses)
        return;

    // An empty candidate list is covered too: JUCE's StringArray returns an empty string for an
    // index out of range.
    if (candidateAddresses.size() <= 1 && candidateAddresses[0].isEmpty())
    {
        committedRectangles.clear();
        committedAddresses.clear();
        repaint();
        owner.learnControl ({}, {});
        return;
    }

    committedRectangles = candidateRectangles;
    // Committed before the owner is called, because a learn that cannot start comes back through
    // refreshAfterLearn into examine. That inner call then finds the addresses already committed
    // and stops.
    committedAddresses = candidateAddresses;
    repaint();
    owner.learnControl (committedAddresses[0], candidateHint);
}

//==============================================================================
juce::Rectangle<int> ControlLearningLayer::insetHole (juce::Rectangle<int> area)
{
    // One pixel is taken off each side so that the outline stays inside the clip and can be drawn.
    // A 10 by 10 area at (0, 0) leaves a hole of 8 by 8 at (1, 1); sizes below 2 become 0, not
    // negative.
    return {area.getX() + 1, area.getY() + 1, juce::jmax (0, area.getWidth() - 2),
            juce::jmax (0, area.getHeight() - 2)};
}

void ControlLearningLayer::excludeLearnableAreas (juce::Graphics& g, juce::Component& node) const
{
    // A node that is not showing ends the walk for its whole branch.
    if (&node == this || !node.isShowing() || skin == nullptr)
        return;

    if (isLearnable (node))
        g.excludeClipRegion (insetHole (getNodeRectangle (node)));

    for (int i = 0; i < skin->getNumLayoutChildren (node); ++i)
        if (auto* child = skin->getLayoutChild (node, i))
            excludeLearnableAreas (g, *child);
}

void ControlLearningLayer::outlineLearnableAreas (juce::Graphics& g, juce::Component& node) const
{
    if (&node == this || !node.isShowing() || skin == nullptr)
        return;

    // Visits the same nodes as excludeLearnableAreas, so each outline frames a hole cut there.
    if (isLearnable (node))
        g.drawRect (getNodeRectangle (node), 1);

    for (int i = 0; i < skin->getNumLayoutChildren (node); ++i)
        if (auto* child = skin->getLayoutChild (node, i))
            outlineLearnableAreas (g, *child);
}

void ControlLearningLayer::paint (juce::Graphics& g)
{
    const auto width = getWidth();
    const auto height = getHeight();

    {
        // The clip holes of this pass must not carry over into the dimming below, which leaves out
        // other areas.
        const juce::Graphics::ScopedSaveState saved (g);

        // Holes are cut before the fill, so learnable widgets stay free of the overlay and grid.
        if (body != nullptr)
            excludeLearnableAreas (g, *body);

        g.fillAll (overlayColour);

        const auto fine = gridColour.withAlpha (0.5f);

        for (int x = 0; x < width; x += fineGrid)
            g.setColour (fine), g.drawVerticalLine (x, 0.0f, (float)height);

        // Drawn after the fine lines, so the full-strength coarse lines cover them where both fall
        // on the same pixel.
        for (int x = 0; x < width; x += coarseGrid)
            g.setColour (gridColour), g.drawVerticalLine (x, 0.0f, (float)height);

        for (int y = 0; y < height; y += fineGrid)
            g.setColour (fine), g.drawHorizontalLine (y, 0.0f, (float)width);

        for (int y = 0; y < height; y += coarseGrid)
            g.setColour (gridColour), g.drawHorizontalLine (y, 0.0f, (float)width);

        g.setColour (gridColour);

        if (body != nullptr)
            outlineLearnableAreas (g, *body);
    }

    if (committedRectangles.isEmpty())
        return;

    const juce::Graphics::ScopedSaveState saved (g);

    // Only the committed areas escape this second, darker fill, which makes them stand out from
    // the other learnable widgets.
    for (const auto& area : committedRectangles)
        g.excludeClipRegion (insetHole (area));

    g.fillAll (juce::Colours::black.withAlpha (0.5f));
    drawLabels (g);
}

void ControlLearningLayer::drawLabels (juce::Graphics& g) const
{
    auto* centre = owner.getServices().getControlCenter();

    if (centre == nullptr || body == nullptr)
        return;

    // Both sizes bound the loop, since the always-shown rectangles have no address.
    for (int i = 0; i < committedAddresses.size() && i < committedRectangles.size(); ++i)
    {
        control::ControlAddress address;
        control::ControlInfo info;

        // Text that is no address, or a control the centre does not know, gets no label.
        if (!address.parse (committedAddresses[i]) || !centre->getControlInfo (address, info))
            continue;

        const auto area = committedRectangles.getReference (i);
        // The text goes on the side with more room: with a body 800 wide at x 0, an area starting
        // at x 500 has its text on the left, aligned right.
        const auto rightHalf = area.getX() > body->getX() + body->getWidth() / 2;
        const auto box =
            rightHalf ? juce::Rectangle<int> (0, area.getY(), area.getX() + body->getWidth() - getWidth(),
                                              getHeight() - area.getY())
                      : juce::Rectangle<int> (area.getRight(), area.getY(), getWidth() - area.getRight(),
                                              getHeight() - area.getY());
        const auto justification = rightHalf ? juce::Justification::topRight : juce::Justification::topLeft;

        const juce::Font nameFont (nameFontHeight);
        g.setColour (textColour);
        g.setFont (nameFont);
        g.drawText (info.name, box, justification, true);

        auto labelBox = box;
        // The label starts below the name: a 16-high font and the gap of 10 take 26 from the top.
        // A box only 20 high is used up whole, leaving no room for the label.
        labelBox.removeFromTop (juce::jmin (box.getHeight(), (int)(nameFont.getHeight() + (float)labelGap)));
        g.setColour (textColour.withAlpha (0.4f));
        g.setFont (juce::Font (labelFontHeight));
        g.drawText (info.label, labelBox, justification, true);
    }
}

} // namespace torvane_engine
