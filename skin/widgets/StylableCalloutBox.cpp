/*
 * Shows content in a speech bubble whose arrow points at a target component. A launch, or a change
 * of the target's or the content's bounds, runs updatePosition, which picks the box's bounds and
 * the arrow tip; the resulting move or resize rebuilds the outline. That outline then serves the
 * painting, the hit test and the decision whether a click fell outside. A modal box is dismissed
 * by leaving the modal state, whose callback hides it; hiding does not delete the box.
 */
#include "skin/widgets/StylableCalloutBox.h"

#include "skin/style/LayoutComponentStyle.h"
#include "skin/style/LayoutRelativeTo.h"

namespace maquillage
{

namespace
{
    constexpr int kClickGraceMs = 200;
    constexpr float kFullTurn = 6.2331853f; // a little less than 2 pi, so the last arc stays open
    constexpr float kPi = juce::MathConstants<float>::pi;
} // namespace

StylableCalloutBox::StylableCalloutBox (juce::Component* shown, const LayoutComponentStyle& style)
{
    backgroundPainter.applyStyle (style, nullptr);
    borderPainter.applyStyle (style);
    setContent (shown);
}

StylableCalloutBox::~StylableCalloutBox()
{
    // The target and the content may outlive the box, so they must not keep it as a listener.
    if (target != nullptr)
        target->removeComponentListener (this);
    if (content != nullptr)
        content->removeComponentListener (this);
    if (listensToFocus)
        juce::Desktop::getInstance().removeFocusChangeListener (this);
    if (isOnDesktop())
        removeFromDesktop();
}

void StylableCalloutBox::setContent (juce::Component* shown)
{
    content = shown;
    if (content == nullptr)
        return;

    addAndMakeVisible (content);
    content->addComponentListener (this);
}

void StylableCalloutBox::applyStyle (const LayoutComponentStyle& style, SkinSource* source, bool repaintNow)
{
    backgroundPainter.applyStyle (style, source);
    borderPainter.applyStyle (style);

    // An unset property leaves the value from an earlier style in place, here and in the table
    // below.
    if (style.width.isSet())
        preferredWidth = style.width.getValue();
    if (style.height.isSet())
        preferredHeight = style.height.getValue();
    if (style.xPositionning.isSet())
        horizontalPlacement = style.xPositionning.getValue();
    if (style.yPositionning.isSet())
        verticalPlacement = style.yPositionning.getValue();

    // Paddings double as arrow lengths: the padding of a side is the depth of the arrow when it
    // sits there.
    for (auto [property, field] :
         {std::pair (&style.borderRadiusTopLeft, &radiusTopLeft),
          std::pair (&style.borderRadiusBottomLeft, &radiusBottomLeft),
          std::pair (&style.borderRadiusTopRight, &radiusTopRight),
          std::pair (&style.borderRadiusBottomRight, &radiusBottomRight),
          std::pair (&style.paddingTop, &arrowTop), std::pair (&style.paddingBottom, &arrowBottom),
          std::pair (&style.paddingLeft, &arrowLeft), std::pair (&style.paddingRight, &arrowRight)})
        if (property->isSet())
            *field = property->getValue();

    refreshOutline();
    if (repaintNow)
        repaint();
}

void StylableCalloutBox::launch (juce::Component* newTarget, juce::Component* parent, bool modal)
{
    if (newTarget == nullptr)
        return;

    if (parent != nullptr)
    {
        // Added hidden and shown after placing, so that it does not appear at its old bounds. The
        // target's area is in the parent's coordinates here and in screen coordinates in the other
        // branch, as the box's own position is in each case.
        parent->addChildComponent (this);
        updatePosition (parent->getLocalArea (newTarget, newTarget->getLocalBounds()),
                        parent->getLocalBounds(), false);
        setVisible (true);
    }
    else
    {
        if (features->audioPluginSpec)
            setAlwaysOnTop (true);
        updatePosition (newTarget->getScreenBounds(), newTarget->getParentMonitorArea(), false);
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        juce::Desktop::getInstance().addFocusChangeListener (this);
        listensToFocus = true;
    }

    toFront (false);
    if (target != nullptr && target != newTarget)
        target->removeComponentListener (this);
    target = newTarget;
    target->addComponentListener (this);

    // setBounds calls back only when the bounds change, so a box launched again at the same bounds
    // with another arrow tip needs this rebuild.
    refreshOutline();
    creationTime = juce::Time::getCurrentTime();

    if (modal)
    {
        // The callback may come after the box was deleted; the safe pointer is then null. The last
        // argument, false, keeps JUCE from deleting the box on dismissal.
        const juce::Component::SafePointer<StylableCalloutBox> box (this);
        enterModalState (true,
                         juce::ModalCallbackFunction::create (
                             [box] (int)
                             {
                                 if (box != nullptr)
                                     box->hide();
                             }),
                         false);
    }
    else
    {
        setAlwaysOnTop (true);
        setVisible (true);
    }
}

void StylableCalloutBox::close()
{
    hide();
}

void StylableCalloutBox::hide()
{
    // May run twice, for instance by close() and then by the modal callback: each step checks its
    // condition or is harmless to repeat.
    setVisible (false);
    if (isOnDesktop())
        removeFromDesktop();
    if (listensToFocus)
        juce::Desktop::getInstance().removeFocusChangeListener (this);
    listensToFocus = false;
    if (target != nullptr)
        target->removeComponentListener (this);
}

void StylableCalloutBox::placeAutomatically (juce::Rectangle<int>& box)
{
    const auto& t = targetArea;
    const auto& a = availableArea;
    // A preferred size of 0 means that none was given, and the target's own size stands in.
    const auto boxWidth = preferredWidth != 0 ? preferredWidth : t.getWidth();
    const auto boxHeight = preferredHeight != 0 ? preferredHeight : t.getHeight();
    const auto halfWidth = boxWidth / 2, halfHeight = boxHeight / 2;
    const auto cx = static_cast<float> (t.getX() + t.getWidth() / 2);
    const auto cy = static_cast<float> (t.getY() + t.getHeight() / 2);
    const auto x = static_cast<float> (t.getX()), y = static_cast<float> (t.getY());
    const auto right = static_cast<float> (t.getRight()), bottom = static_cast<float> (t.getBottom());
    const auto bw = static_cast<float> (boxWidth), bh = static_cast<float> (boxHeight);
    const auto hw = static_cast<float> (halfWidth), hh = static_cast<float> (halfHeight);

    // A side is the line on which the box's top-left corner is tried, from start to end, and the
    // point its arrow touches.
    struct Side
    {
        juce::Point<float> tip, start, end;
    };
    // Below, right, left, above: on equal distances the earlier side wins.
    const Side sides[] = {{{cx, bottom}, {cx - hw, bottom}, {cx - 20, bottom}},
                          {{right, cy}, {right, cy - hh}, {right, cy - 20}},
                          {{x, cy}, {x - bw, cy - hh}, {x - bw, cy - 20}},
                          {{cx, y}, {cx - hw, y - bh}, {cx - 20, y - bh}}};

    // The area the box's corner may take, and its centre.
    const auto spanWidth = static_cast<float> (juce::jmax (0, a.getWidth() - 2 * halfWidth));
    const auto spanHeight = static_cast<float> (juce::jmax (0, a.getHeight() - 2 * halfHeight));
    const auto areaLeft = static_cast<float> (a.getX() + halfWidth);
    const auto areaTop = static_cast<float> (a.getY() + halfHeight);
    const auto areaRight = areaLeft + spanWidth, areaBottom = areaTop + spanHeight;
    const juce::Point<float> reference (areaLeft + spanWidth * 0.5f, areaTop + spanHeight * 0.5f);

    const auto clamped = [&] (juce::Point<float> p)
    {
        return juce::Point<float> (juce::jlimit (areaLeft, areaRight, p.x),
                                   juce::jlimit (areaTop, areaBottom, p.y));
    };
    const auto inside = [&] (juce::Point<float> p)
    { return areaLeft <= p.x && p.x < areaRight && areaTop <= p.y && p.y < areaBottom; };

    juce::Point<int> corner = t.getPosition();
    double nearest = 1e9;
    // Say a 40 by 20 target at (100, 100), a 200 by 100 box and an area of 800 by 600 from (0, 0).
    // The reference is (400, 300). Below gives corner (100, 120) at a distance of about 350, right
    // gives (140, 90) at about 334; left and above have both ends out of range, so their 366 and
    // 391 are doubled. Right wins, with the tip at (140, 110).
    for (const auto& side : sides)
    {
        const auto start = clamped (side.start);
        const auto direction = clamped (side.end) - start;
        const auto lengthSquared = direction.x * direction.x + direction.y * direction.y;
        // Projects the reference onto the line and keeps the result between its ends, 0 being the
        // start and 1 the end. A line clamped to a single point takes its start, which avoids a
        // division by zero.
        const auto along =
            lengthSquared > 0
                ? juce::jlimit (0.0f, 1.0f, (reference - start).getDotProduct (direction) / lengthSquared)
                : 0.0f;
        const auto nearestPoint = start + direction * along;
        double distance = nearestPoint.getDistanceFrom (reference);
        // Distances are measured on the clamped line, so a side whose two ends were both out of
        // range gets this handicap; it can still win when the others are further away.
        if (!inside (side.start) && !inside (side.end))
            distance *= 2;

        if (distance < nearest)
        {
            nearest = distance;
            arrowTip = side.tip;
            corner = {static_cast<int> (nearestPoint.x), static_cast<int> (nearestPoint.y)};
        }
    }

    // Cut to the area first, so that the range for the corner below is never inverted.
    const auto width = juce::jmin (boxWidth, a.getWidth());
    const auto height = juce::jmin (boxHeight, a.getHeight());
    box = {juce::jlimit (a.getX(), a.getX() + a.getWidth() - width, corner.x),
           juce::jlimit (a.getY(), a.getY() + a.getHeight() - height, corner.y), width, height};
}

// Places by the styled side; a vertical side counts only when the horizontal one is absolute. Left
// of a 40 by 20 target at (300, 200), a 200 by 100 box gets (100, 160) with the tip at (300, 210),
// on the box's right edge. A value that names no side returns false with an empty box and the old
// arrow tip.
bool StylableCalloutBox::placeByStyle (juce::Rectangle<int>& box)
{
    const auto& t = targetArea;
    const auto cx = t.getX() + t.getWidth() / 2, cy = t.getY() + t.getHeight() / 2;
    const auto pw = preferredWidth, ph = preferredHeight;

    box = {};
    if (horizontalPlacement != LayoutRelativeTo::absolute)
    {
        if (horizontalPlacement == LayoutRelativeTo::left)
            box = {t.getX() - pw, cy - ph / 2, pw, ph};
        else if (horizontalPlacement == LayoutRelativeTo::right)
            box = {t.getX() + t.getWidth(), cy - ph / 2, pw, ph};
        else
            return false;
        arrowTip = {
            static_cast<float> (horizontalPlacement == LayoutRelativeTo::left ? t.getX() : t.getRight()),
            static_cast<float> (cy)};
        return true;
    }

    if (verticalPlacement == LayoutRelativeTo::top)
        box = {cx - pw / 2, t.getY() - ph, pw, ph};
    else if (verticalPlacement == LayoutRelativeTo::bottom)
        box = {cx - pw / 2, t.getY() + t.getHeight(), pw, ph};
    else
        return false;
    arrowTip = {static_cast<float> (cx),
                static_cast<float> (verticalPlacement == LayoutRelativeTo::top ? t.getY() : t.getBottom())};
    return true;
}

void StylableCalloutBox::fitOnDisplay (juce::Rectangle<int>& box)
{
    // The display that holds the box's centre decides; a box whose centre is on none is left as it
    // is.
    const auto centre = juce::Point<int> (box.getX() + box.getWidth() / 2, box.getY() + box.getHeight() / 2);
    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
    {
        const auto& area = display.totalArea;
        if (!area.contains (centre))
            continue;

        if (box.getWidth() > 0 && box.getHeight() > 0 && !area.isEmpty())
        {
            // Keeps 2 pixels free at the left and right and 30 at the top and bottom. On a 1920 by
            // 1080 display at (0, 0) a box 200 wide at x = 1800 moves to 2 + 1916 - 200 = 1718.
            const auto usableWidth = juce::jmax (0, area.getWidth() - 4);
            const auto usableHeight = juce::jmax (0, area.getHeight() - 60);
            box.setSize (juce::jmin (box.getWidth(), usableWidth),
                         juce::jmin (box.getHeight(), usableHeight));
            box.setPosition (
                juce::jlimit (area.getX() + 2, area.getX() + 2 + usableWidth - box.getWidth(), box.getX()),
                juce::jlimit (area.getY() + 30, area.getY() + 30 + usableHeight - box.getHeight(),
                              box.getY()));
        }
        return;
    }
}

void StylableCalloutBox::updatePosition (const juce::Rectangle<int>& newTargetArea,
                                         const juce::Rectangle<int>& newAvailableArea, bool secondPass)
{
    targetArea = newTargetArea;
    availableArea = newAvailableArea;

    juce::Rectangle<int> box;
    // The second pass places automatically whatever the style says and skips the display check
    // below, so there is at most one retry.
    const auto automatic = secondPass || (horizontalPlacement == LayoutRelativeTo::absolute &&
                                          verticalPlacement == LayoutRelativeTo::absolute);
    if (automatic)
        placeAutomatically (box);
    else
        placeByStyle (box);

    fitOnDisplay (box);

    if (!secondPass)
    {
        // A box off the displays is placed again automatically; an empty one counts by its corner.
        const auto displays = juce::Desktop::getInstance().getDisplays().getRectangleList (false);
        const auto onDisplays =
            box.isEmpty() ? displays.containsPoint (box.getPosition()) : displays.containsRectangle (box);
        if (!onDisplays)
        {
            updatePosition (newTargetArea, newAvailableArea, true);
            return;
        }
    }

    setBounds (box);
}

// Builds the bubble as one clockwise path, with the arrow on the edge that the tip touches, and
// centres the content. The edges are compared exactly, in the order top, bottom, left, right, so a
// tip at a corner counts for the earlier edge. A tip on no edge leaves the outline empty.
void StylableCalloutBox::refreshOutline()
{
    repaint();
    outline.clear();
    usedArrowTop = usedArrowBottom = usedArrowLeft = usedArrowRight = 0;

    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    const auto tl = static_cast<float> (radiusTopLeft), bl = static_cast<float> (radiusBottomLeft);
    const auto tr = static_cast<float> (radiusTopRight), br = static_cast<float> (radiusBottomRight);
    // The tip relative to the box: (140, 110) for a box at (140, 90) gives (0, 20), an arrow on
    // the left edge.
    const auto tx = arrowTip.x - static_cast<float> (getX()), ty = arrowTip.y - static_cast<float> (getY());
    auto& p = outline;
    // addArc takes the top-left corner of the circle's bounds and its diameters; angles run
    // clockwise from the top, so 0 to pi / 2 is the top right corner.
    const auto arc = [&p] (float x, float y, float r, float from, float to)
    { p.addArc (x, y, 2 * r, 2 * r, from, to); };

    if (ty == 0)
    {
        // The arrow is half as wide to each side as it is deep: with length 10 and the tip at x =
        // 100 the path goes (90, 10), (100, 0), (110, 10).
        const auto a = static_cast<float> (usedArrowTop = arrowTop);
        p.startNewSubPath (tl, a);
        p.lineTo (tx - a, a);
        p.lineTo (tx, 0);
        p.lineTo (tx + a, a);
        p.lineTo (w - tr, a);
        arc (w - 2 * tr, a, tr, 0, kPi / 2);
        p.lineTo (w, h - br);
        arc (w - 2 * br, h - 2 * br, br, kPi / 2, kPi);
        p.lineTo (bl, h);
        arc (0, h - 2 * bl, bl, kPi, 3 * kPi / 2);
        p.lineTo (0, tl + a);
        arc (0, a, tl, 3 * kPi / 2, kFullTurn);
        p.closeSubPath();
    }
    else if (ty == h)
    {
        const auto b = static_cast<float> (usedArrowBottom = arrowBottom);
        const auto body = h - b;
        p.startNewSubPath (tl, 0);
        p.lineTo (w - tr, 0);
        arc (w - 2 * tr, 0, tr, 0, kPi / 2);
        p.lineTo (w, body - br);
        arc (w - 2 * br, body - 2 * br, br, kPi / 2, kPi);
        p.lineTo (tx + b, body);
        p.lineTo (tx, h);
        p.lineTo (tx - b, body);
        p.lineTo (bl, body);
        arc (0, body - 2 * bl, bl, kPi, 3 * kPi / 2);
        p.lineTo (0, tl);
        arc (0, 0, tl, 3 * kPi / 2, kFullTurn);
        p.closeSubPath();
    }
    else if (tx == 0)
    {
        // Walked clockwise, the left edge runs upwards, so the arrow's lower corner comes first.
        const auto l = static_cast<float> (usedArrowLeft = arrowLeft);
        p.startNewSubPath (tl + l, 0);
        p.lineTo (w - tr, 0);
        arc (w - 2 * tr, 0, tr, 0, kPi / 2);
        p.lineTo (w, h - br);
        arc (w - 2 * br, h - 2 * br, br, kPi / 2, kPi);
        p.lineTo (bl + l, h);
        arc (l, h - 2 * bl, bl, kPi, 3 * kPi / 2);
        p.lineTo (l, ty + l);
        p.lineTo (0, ty);
        p.lineTo (l, ty - l);
        p.lineTo (l, tl);
        arc (l, 0, tl, 3 * kPi / 2, kFullTurn);
        p.closeSubPath();
    }
    else if (tx == w)
    {
        const auto r = static_cast<float> (usedArrowRight = arrowRight);
        const auto body = w - r;
        p.startNewSubPath (tl, 0);
        p.lineTo (body - tr, 0);
        arc (body - 2 * tr, 0, tr, 0, kPi / 2);
        p.lineTo (body, ty - r);
        p.lineTo (w, ty);
        p.lineTo (body, ty + r);
        p.lineTo (body, h - br);
        arc (body - 2 * br, h - 2 * br, br, kPi / 2, kPi);
        p.lineTo (bl, h);
        arc (0, h - 2 * bl, bl, kPi, 3 * kPi / 2);
        p.lineTo (0, tl);
        arc (0, 0, tl, 3 * kPi / 2, kFullTurn);
        p.closeSubPath();
    }

    borderPainter.setOutlinePath (outline);

    // With a left arrow of 10 in a box 200 wide, content 170 wide goes to x = 10 + (200 - 10 -
    // 170) / 2 = 20. Moving the content calls childBoundsChanged, which places the box again; the
    // round ends once no bounds change any more.
    if (content != nullptr)
        content->setTopLeftPosition (
            static_cast<int> (
                static_cast<float> (usedArrowLeft) +
                (w - static_cast<float> (usedArrowLeft) - static_cast<float> (content->getWidth())) * 0.5f),
            static_cast<int> (
                static_cast<float> (usedArrowTop) +
                (h - static_cast<float> (usedArrowTop) - static_cast<float> (content->getHeight())) * 0.5f));
}

void StylableCalloutBox::paint (juce::Graphics& g)
{
    {
        // The background inside the bubble only; an empty outline clips nothing.
        const juce::Graphics::ScopedSaveState state (g);
        if (!outline.isEmpty())
            g.reduceClipRegion (outline);
        backgroundPainter.paint (g);
    }
    // Painted after the clip is restored, so that the part of a stroke lying outside the outline
    // is not cut off.
    borderPainter.paint (g);
}

void StylableCalloutBox::resized()
{
    backgroundPainter.setSize (getWidth(), getHeight());
    borderPainter.setSize (getWidth(), getHeight());
    refreshOutline();
}

void StylableCalloutBox::moved()
{
    // The tip is not stored relative to the box, so a move alone shifts it within the box.
    refreshOutline();
}

void StylableCalloutBox::childBoundsChanged (juce::Component* child)
{
    if (child == nullptr)
        return;

    // Room for an arrow is reserved on both sides, although one edge carries it, so the size does
    // not depend on where the box lands: 10 + 180 + 10 = 200. This replaces a size from the style.
    preferredWidth = arrowLeft + child->getWidth() + arrowRight;
    preferredHeight = arrowTop + child->getHeight() + arrowBottom;
    updatePosition (targetArea, availableArea, false);
}

bool StylableCalloutBox::hitTest (int x, int y)
{
    return outline.contains (static_cast<float> (x), static_cast<float> (y), 1.0f);
}

bool StylableCalloutBox::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;

    inputAttemptWhenModal();
    return true;
}

void StylableCalloutBox::inputAttemptWhenModal()
{
    // A box that is not modal, or that lies under another modal component, is not dismissed this
    // way.
    if (!isCurrentlyModal (true) ||
        (juce::Time::getCurrentTime() - creationTime).inMilliseconds() < kClickGraceMs)
        return;

    const auto mouse = getMouseXYRelative();
    if (targetArea.contains (mouse + getPosition()))
        postCommandMessage (kDismissCommand); // after the click, so that it does not open the box again
    else if (!outline.contains (mouse.toFloat(), 1.0f))
        exitModalState (0);
}

void StylableCalloutBox::handleCommandMessage (int commandId)
{
    juce::Component::handleCommandMessage (commandId);
    if (commandId == kDismissCommand)
        exitModalState (0);
}

void StylableCalloutBox::globalFocusChanged (juce::Component* focused)
{
    // Focus going to the box or to something inside it is no reason to close; null means that no
    // component has the focus.
    if (focused == nullptr || (focused != this && !isParentOf (focused)))
        inputAttemptWhenModal();
}

void StylableCalloutBox::componentMovedOrResized (juce::Component& component, bool, bool)
{
    if (&component == target)
        updatePosition (target->getScreenBounds(), target->getParentMonitorArea(), false);
}

void StylableCalloutBox::componentBeingDeleted (juce::Component& component)
{
    // Forgets a component about to be deleted, so that neither the destructor nor a later rebuild
    // reaches it.
    if (&component == content)
    {
        content->removeComponentListener (this);
        content = nullptr;
    }
    if (&component == target)
        target = nullptr;
}

} // namespace maquillage
