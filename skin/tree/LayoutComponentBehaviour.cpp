// What a node does once it lives in a window: mouse and key notices, painting the drop highlight, sizes
// and scroll bars, moving children into the scroll content or the native proxy, drag and drop with its
// scripts, scrolling, the data source and the saved state.

#include "skin/tree/LayoutComponent.h"

#include "datasources/DataSourceRegistry.h"
#include "skin/layout/InternalSettings.h"
#include "skin/layout/LayoutManager.h"
#include "skin/style/BackgroundPainter.h"
#include "skin/style/BorderPainter.h"
#include "skin/tree/DesktopRecords.h"
#include "skin/tree/GuiActionManager.h"
#include "skin/tree/LayoutComponentNativeProxy.h"
#include "skin/tree/LayoutComponentWindow.h"
#include "skin/widgets/ComponentAdditionalBehaviour.h"
#include "skin/widgets/VirtualDataSource.h"

namespace maquillage
{

namespace behaviour_detail
{
    // Number that identifies one layout pass. Take it once and hand the same value to all calls of
    // that pass, as updateScrollBars does for its two measurements. The counter is unsigned, so a
    // value past 2147483647 comes out negative after the cast.
    int stamp()
    {
        return static_cast<int> (juce::Time::getMillisecondCounter());
    }

    /** The program-wide cursors of a drop that is allowed and one that is not: the normal arrow. */
    const juce::MouseCursor& dropAllowedCursor()
    {
        // Built on the first call and kept until the program ends, so callers may hold the
        // reference. dropForbiddenCursor works the same way.
        static const juce::MouseCursor cursor;
        return cursor;
    }

    const juce::MouseCursor& dropForbiddenCursor()
    {
        static const juce::MouseCursor cursor;
        return cursor;
    }

    // Follows the main mouse source only, and returns null when the pointer is over no component
    // of this program. Callers check for that.
    juce::Component* componentUnderMouse()
    {
        return juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
    }

    // The drag description as quoted script arguments. The result is appended directly to a script
    // text such as canDrag or onDropped, which makes the two together one call.
    juce::String itemArguments (const juce::DragAndDropTarget::SourceDetails& details)
    {
        return GuiActionManager::quotedCallArguments (details.description.toString());
    }

    /** The paths joined with "|", quoted as one script argument. */
    juce::String fileArguments (const juce::StringArray& files)
    {
        return GuiActionManager::quotedCallArguments (files.joinIntoString ("|"));
    }
} // namespace behaviour_detail

using namespace behaviour_detail;

// Runs a script and returns what it wrote into its result. Callers that need the answer pass
// synchronous as true; those that pass false ignore the returned text. Without a GuiActionManager
// the answer is an empty string, which the drag questions below read as "not interested" and as
// "not forbidden".
juce::String LayoutComponent::runScript (const juce::String& script, const juce::String& sourceName,
                                         bool synchronous)
{
    juce::String result;

    if (auto* actions = GuiActionManager::getInstance())
        actions->executeScript (script, result, sourceName, 0, synchronous);

    return result;
}

//==================================================================================================
// Mouse and keys.

void LayoutComponent::mouseEnter (const juce::MouseEvent&)
{
    notifyListeners (&Listener::mouseEnter);
}

void LayoutComponent::mouseExit (const juce::MouseEvent&)
{
    notifyListeners (&Listener::mouseExit);
}

void LayoutComponent::mouseDoubleClick (const juce::MouseEvent&)
{
    notifyListeners (&Listener::mouseDoubleClick);
}

void LayoutComponent::mouseDown (const juce::MouseEvent& event)
{
    // One notice per press, chosen in a fixed order: right wins over left, left over middle. With
    // left and right held together only rightMouseDown is reported.
    if (event.mods.isRightButtonDown())
        notifyListeners (&Listener::rightMouseDown);
    else if (event.mods.isLeftButtonDown())
        notifyListeners (&Listener::leftMouseDown);
    else if (event.mods.isMiddleButtonDown())
        notifyListeners (&Listener::middleMouseDown);
}

void LayoutComponent::mouseUp (const juce::MouseEvent& event)
{
    // For a mouse-up JUCE leaves the released button in the modifiers, so the same tests as in
    // mouseDown tell which button was let go.
    if (event.mods.isRightButtonDown())
        notifyListeners (&Listener::rightMouseUp);
    else if (event.mods.isLeftButtonDown())
        notifyListeners (&Listener::leftMouseUp);
    else if (event.mods.isMiddleButtonDown())
        notifyListeners (&Listener::middleMouseUp);
}

// Starts a drag only if the node has a description and sits somewhere below a
// DragAndDropContainer; the listeners hear of the movement either way. The description text is
// what the drop target later receives through itemArguments.
void LayoutComponent::mouseDrag (const juce::MouseEvent& event)
{
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    const auto description = dragDescription.toString();

    if (description.isNotEmpty() && container != nullptr)
    {
        juce::Image image;

        // The painter alone is not enough: its picture is used only once setDragImageStyle has
        // run. If the image stays null and the node has a size, startDragging takes a snapshot of
        // the node itself.
        if (dragImagePainter != nullptr && dragImageStyled)
            image = dragImagePainter->getCurrentImage();

        // A node of no size has nothing to snapshot: it drags a transparent pixel.
        if (image.isNull() && getLocalBounds().isEmpty())
            image = juce::Image (juce::Image::ARGB, 1, 1, true);

        // The offset places the image relative to the pointer, so the grabbed spot stays under it.
        // Grabbed at (10, 4), the image starts at (-10, -4) from the pointer. The position is
        // converted first because the event may come from another component.
        const auto position = event.getEventRelativeTo (this).getPosition();
        const juce::Point<int> offset (-position.x, -position.y);
        container->startDragging (description, this, juce::ScaledImage (image), true, &offset);
    }

    notifyListeners (&Listener::mouseDrag);
}

void LayoutComponent::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    // Reported as the "+" key with the new modifiers, and not passed on to the parent.
    if (auto* actions = GuiActionManager::getInstance())
        actions->keyPressed (juce::KeyPress (43, modifiers, 0), this);
}

void LayoutComponent::enablementChanged()
{
    if (auto* shown = getComponent())
        shown->setEnabled (isEnabled());
}

// Closing only hides the node; it is not deleted. Both styles are changed along with the
// component, so that neither the description nor the displayed state still calls it visible.
void LayoutComponent::userTriedToCloseWindow()
{
    setVisible (false);
    displayedStyle.visible = false;
    describedStyle.visible = false;
}

void LayoutComponent::sendTextChanged()
{
    notifyListeners (&Listener::textChanged);
}

//==================================================================================================
// Painting, sizes and children.

void LayoutComponent::paintOverChildren (juce::Graphics& g)
{
    // dragOver is switched by the enter and exit methods of both kinds of drag, each followed by a
    // repaint. Painting after the children keeps the highlight on top of them. Either painter may
    // be missing.
    if (!dragOver)
        return;

    if (dropHighlightBackground != nullptr)
        dropHighlightBackground->paint (g);

    if (dropHighlightBorder != nullptr)
        dropHighlightBorder->paint (g);
}

void LayoutComponent::moved()
{
    // An empty inset makes the component fill its parent's whole area.
    if (auto* shown = getComponent())
        shown->setBoundsInset ({});

    if (viewport != nullptr)
        viewport->setBoundsInset ({});
}

void LayoutComponent::resized()
{
    if (auto* shown = getComponent())
        shown->setBoundsInset ({});

    if (viewport != nullptr)
    {
        viewport->setBoundsInset ({});
        // The viewport gets its new size first, then its bars, and the view position is restored
        // last, when everything that decides the visible area is settled.
        updateScrollBars();
        restoreViewPosition();
    }

    if (dropHighlightBackground != nullptr)
        dropHighlightBackground->setSize (getWidth(), getHeight());

    if (dropHighlightBorder != nullptr)
        dropHighlightBorder->setSize (getWidth(), getHeight());
}

// Compares the displayed size with the size of the children and shows or hides each bar to match.
// Must only be called while viewport exists, since it is used without a check.
void LayoutComponent::updateScrollBars()
{
    const auto pass = stamp();
    const auto needVertical =
        scrollbarsAllowed && displayedStyle.height.getValue() < LayoutManager::getChildrenHeight (pass, this);
    const auto needHorizontal =
        scrollbarsAllowed && displayedStyle.width.getValue() < LayoutManager::getChildrenWidth (pass, this);
    // Half the height, held between 12 and 20: a node 300 high gets 20, one 30 high gets 15, one
    // 10 high gets 12.
    const auto thickness = juce::jlimit (12, 20, getHeight() / 2);

    // A bar that appears takes its thickness from the padding; one that goes gives back what it took, so
    // that the padding never drifts when the height changed in between.
    auto follow = [&] (bool needed, bool shown, int& taken, LayoutInt& padding)
    {
        if (!scrollbarsAllowed || needed == shown)
            return;

        viewport->setScrollBarThickness (thickness);
        // Example: a bar appears at thickness 20, so the padding goes from 5 to 25 and taken is
        // 20. The node then shrinks until thickness is 15. When the bar goes, the stored 20 is
        // subtracted, not 15, and the padding is 5 again.
        const auto change = shown ? -taken : thickness;
        taken = shown ? 0 : thickness;
        padding = padding.getValue() + change;
    };

    follow (needVertical, viewport->isVerticalScrollBarShown(), verticalBarPadding,
            describedStyle.paddingRight);
    follow (needHorizontal, viewport->isHorizontalScrollBarShown(), horizontalBarPadding,
            describedStyle.paddingBottom);
    // Has to come after both follow calls. They compare the need with the bars' current state, and
    // once this line has run the two are equal and the padding would no longer be adjusted.
    viewport->setScrollBarsShown (needVertical, needHorizontal, false, false);
}

void LayoutComponent::childrenChanged()
{
    moveChildrenIntoContainers();
    inheritCursorBelow();
}

// Children are added to the node itself and then handed on from here: to scrollContent if the node
// scrolls, otherwise to nativeProxy if the behaviour asks for one. Children already moved are no
// longer direct children, so calling this again moves only new ones.
void LayoutComponent::moveChildrenIntoContainers()
{
    auto* shown = getComponent();

    if (viewport != nullptr)
    {
        // The content node works with a copy of the description; computeChildrenBounds reads
        // overflowVisible from its own style. The copy is renewed on each call, so a later style
        // change reaches it only through here.
        scrollContent->describedStyle = describedStyle;
        // Number of direct children that must stay: the viewport, plus the shown component when it
        // sits directly in this node. With both present and five children, up to three are moved.
        const auto kept = shown != nullptr && shown->getParentComponent() == this ? 2 : 1;

        while (getNumChildComponents() > kept)
        {
            auto* last = getChildComponent (getNumChildComponents() - 1);

            // Children are taken from the end of the list. Reaching the viewport or the shown
            // component ends the loop, as the viewport must not be moved into its own content.
            if (last == viewport.get() || last == shown)
                break;

            removeChildComponent (last);
            scrollContent->addChildComponent (last);
        }
    }

    auto* behaviour = getBehaviour();

    if (nativeProxy == nullptr || behaviour == nullptr || !behaviour->needsNativeProxy())
        return;

    while (getNumChildComponents() > 1)
    {
        auto* last = getChildComponent (getNumChildComponents() - 1);

        if (last == shown || last == nativeProxy.get() || last == viewport.get())
            break;

        // The proxy is attached to the window only when there is a first child to take, and before
        // that child is added.
        if (!nativeProxy->isAttached())
            nativeProxy->attachToOwnerWindow();

        removeChildComponent (last);
        nativeProxy->addChildComponent (last);
    }
}

// Passes this node's cursor to the children marked as taking it from their parent. If this node
// has no cursor, or itself waits for its parent's, there is nothing definite to hand down yet and
// the walk stops here.
void LayoutComponent::inheritCursorBelow()
{
    if (!describedStyle.cursor.isSet() || describedStyle.cursor.isFromParent())
        return;

    const auto cursorText = describedStyle.cursor.toString();

    for (int i = 0; i < getNumLayoutChildren(); ++i)
        if (auto* node = dynamic_cast<LayoutComponent*> (getLayoutChild (i)))
            if (node->describedStyle.cursor.isSet() && node->describedStyle.cursor.isFromParent())
                node->applyInheritedCursor (cursorText);
}

// Replaces the "from parent" setting with the parent's actual cursor, then repeats the step for
// children that inherit in turn. A child with its own cursor is not entered, so nodes below it are
// not reached from here.
void LayoutComponent::applyInheritedCursor (const juce::String& parentCursor)
{
    describedStyle.cursor = parentCursor;
    applyCursor();

    const auto cursorText = describedStyle.cursor.toString();

    for (int i = 0; i < getNumLayoutChildren(); ++i)
        if (auto* node = dynamic_cast<LayoutComponent*> (getLayoutChild (i)))
            if (node->describedStyle.cursor.isSet() && node->describedStyle.cursor.isFromParent())
                node->applyInheritedCursor (cursorText);
}

void LayoutComponent::childBoundsChanged (juce::Component*)
{
    if (viewport != nullptr)
        scrollContent->childrenChanged();

    if (nativeProxy != nullptr)
        nativeProxy->childrenChanged();

    // One scroll step is set to the size of the first child. LayoutComponentProxy::mouseWheelMove
    // relies on this to move by one child per notch.
    if (viewport != nullptr)
        if (auto* first = scrollContent->getLayoutChild (0))
            viewport->setSingleStepSizes (first->getWidth(), first->getHeight());
}

//==================================================================================================
// Focus.

void LayoutComponent::globalFocusChanged (juce::Component* focused)
{
    // Acts only for desktop mode 4 and a node that has a window. A null focused component means
    // the focus has left this program's components, and it is not pulled back then.
    if (describedStyle.isOnDesktop.getValue() != 4 || getPeer() == nullptr || focused == nullptr)
        return;

    auto* focusWindow = getFocusWindow();

    // Focus that landed in a different window is returned to the focus window. Without the
    // comparison, a focus change inside that window would be taken away from the component that
    // just got it.
    if (focusWindow != nullptr && focused->getPeer() != focusWindow)
        focusWindow->getComponent().grabKeyboardFocus();
}

//==================================================================================================
// Item drag and drop.

bool LayoutComponent::isInterestedInDragSource (const SourceDetails& details)
{
    if (isInterestedInDrop.isEmpty())
        return false;

    // Only the exact text "true" accepts the drag. An empty answer, "1" or "True" refuses it. The
    // call must be synchronous because the answer is needed at once.
    return runScript (isInterestedInDrop + itemArguments (details), "isInterestedInDragSource", true) ==
           "true";
}

bool LayoutComponent::isItemDragEnterForbidden (const SourceDetails& details)
{
    if (canDrag.isEmpty())
        return false;

    // The opposite default to isInterestedInDragSource: only the exact text "false" forbids, so a
    // node without a canDrag script, or with one that answers nothing, allows the drag.
    return runScript (canDrag + itemArguments (details), "itemDragEnterForbidden", true) == "false";
}

void LayoutComponent::itemDragEnter (const SourceDetails& details)
{
    // A listener may delete this node while being notified. The safe pointer becomes null in that
    // case, and no member may be touched afterwards.
    juce::Component::SafePointer<LayoutComponent> alive (this);
    notifyListeners (&Listener::itemDragEnter);

    if (alive == nullptr)
        return;

    const auto forbidden = isItemDragEnterForbidden (details);
    const auto& dropCursor = forbidden ? dropForbiddenCursor() : dropAllowedCursor();
    auto* behaviour = getBehaviour();

    if (behaviour != nullptr && behaviour->needsNativeProxy())
    {
        // Nothing paints over a native view: a window goes over it.
        if (dragHighlightWindow != nullptr)
            dragHighlightWindow->showOverOwner();
        else
            dragHighlightWindow = std::make_unique<Window> (dropHighlightBackground.get(), this);

        dragHighlightWindow->setMouseCursor (dropCursor);
    }
    else
    {
        dragOver = true;
        repaint();
    }

    // A component left over from an earlier enter gets its normal cursor back before another one
    // is followed; otherwise it would keep the drop cursor.
    if (cursorTarget != nullptr)
    {
        cursorTarget->setMouseCursor (cursor);
        stopFollowingCursorTarget();
    }

    followCursorTarget (componentUnderMouse());

    if (cursorTarget != nullptr)
        cursorTarget->setMouseCursor (dropCursor);
}

// Lets go of the previous target before taking the new one, so the node is registered as a
// listener with one target at a time. A null target just ends the following.
void LayoutComponent::followCursorTarget (juce::Component* target)
{
    stopFollowingCursorTarget();
    cursorTarget = target;

    if (cursorTarget != nullptr)
        cursorTarget->addComponentListener (this);
}

void LayoutComponent::giveCursorBack()
{
    if (cursorTarget != nullptr)
        cursorTarget->setMouseCursor (cursor);

    if (auto* shown = getComponent())
        shown->setMouseCursor (cursor);
}

// Undoes itemDragEnter: hides the highlight window, restores the cursors and clears the painted
// highlight. Also called by itemDropped, so it has to cope with a drag that ended in a drop.
void LayoutComponent::itemDragExit (const SourceDetails&)
{
    if (cursorTarget != componentUnderMouse())
        stopFollowingCursorTarget();

    juce::Component::SafePointer<LayoutComponent> alive (this);
    notifyListeners (&Listener::itemDragExit);

    if (alive == nullptr)
        return;

    if (dragHighlightWindow != nullptr)
        dragHighlightWindow->setVisible (false);

    giveCursorBack();

    if (dragOver)
    {
        dragOver = false;
        repaint();
    }
}

void LayoutComponent::itemDropped (const SourceDetails& details)
{
    // Done before itemDragExit, which may stop following the cursor target before it reaches its
    // own giveCursorBack.
    giveCursorBack();

    juce::Component::SafePointer<LayoutComponent> alive (this);
    itemDragExit (details);

    // itemDragExit notifies listeners, so the node may be gone here and the drop script is then
    // not run.
    if (alive == nullptr)
        return;

    if (onDropped.isNotEmpty())
        runScript (onDropped + itemArguments (details), "itemDropped", false);

    // After a drop the window is deleted, while leaving the node only hides it for the next enter.
    deleteDragHighlightWindow();
}

void LayoutComponent::deleteDragHighlightWindow()
{
    dragHighlightWindow.reset();
}

//==================================================================================================
// File drag and drop.

bool LayoutComponent::isInterestedInFileDrag (const juce::StringArray& files)
{
    if (isInterestedInFileDrop.isEmpty())
        return false;

    return runScript (isInterestedInFileDrop + fileArguments (files), "isInterestedInFileDrag", true) ==
           "true";
}

// Unlike itemDragEnter, this asks no script and sets no cursor, and it uses the painted highlight
// and the window together, whatever the behaviour is.
void LayoutComponent::fileDragEnter (const juce::StringArray&, int, int)
{
    dragOver = true;

    if (dragHighlightWindow != nullptr)
        dragHighlightWindow->showOverOwner();
    else
        dragHighlightWindow = std::make_unique<Window> (dropHighlightBackground.get(), this);

    repaint();
}

void LayoutComponent::fileDragExit (const juce::StringArray&)
{
    if (dragHighlightWindow != nullptr)
        dragHighlightWindow->setVisible (false);

    if (dragOver)
    {
        dragOver = false;
        repaint();
    }
}

void LayoutComponent::filesDropped (const juce::StringArray& files, int, int)
{
    // The highlight is cleared before the script starts. The exit method ignores the file list, so
    // passing it on has no effect.
    fileDragExit (files);

    if (onFileDropped.isNotEmpty())
        runScript (onFileDropped + fileArguments (files), "filesDropped", false);

    deleteDragHighlightWindow();
}

//==================================================================================================
// Highlight painters.

void LayoutComponent::createDropHighlightPainters()
{
    // Existing painters are kept and only resized. That matters because a highlight window may
    // already hold a pointer to the background painter.
    if (dropHighlightBackground == nullptr)
        dropHighlightBackground = std::make_unique<BackgroundPainter>();

    if (dropHighlightBorder == nullptr)
        dropHighlightBorder = std::make_unique<BorderPainter>();

    dropHighlightBackground->setSize (getWidth(), getHeight());
    dropHighlightBorder->setSize (getWidth(), getHeight());
}

void LayoutComponent::createDragImagePainter()
{
    if (dragImagePainter == nullptr)
        dragImagePainter = std::make_unique<BackgroundPainter>();
}

// Styles only the painters that exist, so createDropHighlightPainters has to run first or the
// style is lost.
void LayoutComponent::setDropHighlightStyle (const LayoutComponentStyle& style, SkinSource* source)
{
    if (dropHighlightBackground != nullptr)
        dropHighlightBackground->applyStyle (style, source);

    if (dropHighlightBorder != nullptr)
        dropHighlightBorder->applyStyle (style);
}

void LayoutComponent::setDragImageStyle (const LayoutComponentStyle& style, SkinSource* source)
{
    if (dragImagePainter != nullptr)
        dragImagePainter->applyStyle (style, source);

    // Set even when there is no painter; mouseDrag therefore checks both the painter and this
    // flag.
    dragImageStyled = true;
}

//==================================================================================================
// Data source.

void LayoutComponent::bindDataSource()
{
    if (dataSourceName.isEmpty())
        return;

    auto* listener = dynamic_cast<DataSourceListener*> (getComponent());
    auto& registry = DataSourceRegistry::getInstance();

    // A comma means several sources joined in one VirtualDataSource owned by this node. "a,b"
    // looks up "a" and "b". The parts are not trimmed, so "a, b" asks the registry for " b" with
    // its space.
    if (dataSourceName.contains (","))
    {
        virtualDataSource = std::make_unique<VirtualDataSource> (dataSourceName);
        juce::StringArray names;
        names.addTokens (dataSourceName, ",", "");

        for (auto& name : names)
            virtualDataSource->addSource (registry.getDataSource (name), false);

        if (listener != nullptr)
            virtualDataSource->addListener (listener, true);

        return;
    }

    if (listener != nullptr)
        if (auto* source = registry.getDataSource (dataSourceName))
            source->addListener (listener, true);
}

// Must run while getComponent() still returns the component that was bound, since the listener to
// remove is found through it.
void LayoutComponent::unbindDataSource()
{
    auto* listener = dynamic_cast<DataSourceListener*> (getComponent());

    if (dataSourceName.isEmpty() || listener == nullptr)
    {
        virtualDataSource.reset();
        return;
    }

    if (virtualDataSource != nullptr)
    {
        // The listener is removed and the sources are let go before the object is destroyed, so
        // neither side is left with a pointer to it.
        virtualDataSource->removeListener (listener);
        virtualDataSource->detachFromSources();
        virtualDataSource.reset();
    }
    else if (auto* source = listener->getDataSource())
    {
        source->removeListener (listener);
    }
}

//==================================================================================================
// Scrolling.

int LayoutComponent::getViewportX() const
{
    return viewport != nullptr ? viewport->getViewPositionX() : 0;
}

int LayoutComponent::getViewportY() const
{
    return viewport != nullptr ? viewport->getViewPositionY() : 0;
}

void LayoutComponent::setViewportX (int x, int durationMs, const juce::String& endScript)
{
    scrollTo (true, x, durationMs, endScript);
}

void LayoutComponent::setViewportY (int y, int durationMs, const juce::String& endScript)
{
    scrollTo (false, y, durationMs, endScript);
}

// Moves one axis, at once or over durationMs. endScript runs only at the end of an animation: a
// request for the current position, or one with duration 0, does not run it.
void LayoutComponent::scrollTo (bool horizontal, int position, int durationMs, const juce::String& endScript)
{
    if (viewport == nullptr || position == (horizontal ? getViewportX() : getViewportY()))
        return;

    if (durationMs == 0)
    {
        setViewPositionOn (horizontal, position);
        return;
    }

    // A new request starts its axis afresh: from where the view is now, with its own clock.
    auto& axis = horizontal ? scrollX : scrollY;
    axis.endScript = endScript;
    axis.duration = durationMs;
    axis.start = horizontal ? getViewportX() : getViewportY();
    axis.target = position;
    // Zero marks a clock that has not started; tickScroll fills it in on the first tick, so the
    // wait until then does not count as elapsed time.
    axis.lastTick = 0;
    axis.elapsed = 0.0;
    axis.running = true;
    // Both axes share this one timer, and tickScrollAnimation stops it when neither is running.
    startTimerHz (60);
}

// Sets the position on one axis and records it as a share of the content size, which
// LayoutComponentProxy::resized uses to keep the place. At 250 of a height of 1000 the ratio is
// 0.25; if the content grows to 2000, the view goes to 500. The caller must have checked viewport.
void LayoutComponent::setViewPositionOn (bool horizontal, int position)
{
    const auto content = viewport->getViewedComponent();

    if (horizontal)
    {
        viewport->setViewPosition (position, getViewportY());
        const auto width = content != nullptr ? content->getWidth() : 0;
        // The position is read back instead of using the argument, because the viewport limits it
        // to the content. Missing or empty content gives 0 and avoids a division by zero.
        scrollRatioX = width != 0 ? static_cast<float> (getViewportX()) / static_cast<float> (width) : 0.0f;
    }
    else
    {
        viewport->setViewPosition (getViewportX(), position);
        const auto height = content != nullptr ? content->getHeight() : 0;
        scrollRatioY = height != 0 ? static_cast<float> (getViewportY()) / static_cast<float> (height) : 0.0f;
    }
}

// Advances one axis and returns whether it is still running. Example: from 0 to 100 in 200 ms,
// with ticks at 1000 and 1050. The first adds no time; the second brings elapsed to 50, the
// fraction to 0.25 and the position to 25.
bool LayoutComponent::tickScroll (ScrollAnimation& axis, bool horizontal, juce::uint32 now)
{
    if (!axis.running)
        return false;

    if (axis.lastTick == 0 || axis.lastTick == now)
        axis.lastTick = now;

    axis.elapsed += static_cast<double> (now - axis.lastTick);
    axis.lastTick = now;
    const auto fraction = axis.duration != 0 ? axis.elapsed / axis.duration : 1.0;
    const auto current = horizontal ? getViewportX() : getViewportY();

    if (fraction >= 0.0 && fraction < 1.0)
    {
        const auto position = static_cast<int> (axis.start + fraction * (axis.target - axis.start));

        if (viewport != nullptr && position != current)
            setViewPositionOn (horizontal, position);

        return true;
    }

    // The end is set to the exact target, as the last tick rarely falls on it and the steps before
    // are cut to whole pixels.
    if (viewport != nullptr && axis.target != current)
        setViewPositionOn (horizontal, axis.target);

    // The axis is back at rest before its script is started, and nothing reads it afterwards,
    // because the script may delete the node.
    axis.start = axis.target = 0;
    axis.elapsed = 0.0;
    axis.lastTick = 0;
    axis.duration = 0;
    axis.running = false;

    if (axis.endScript.isNotEmpty())
        runScript (axis.endScript, "timerCallback", false);

    return false;
}

void LayoutComponent::timerCallback()
{
    tickScrollAnimation (juce::Time::getMillisecondCounter());
}

void LayoutComponent::tickScrollAnimation (juce::uint32 now)
{
    juce::Component::SafePointer<LayoutComponent> alive (this);
    const auto horizontalRunning = tickScroll (scrollX, true, now);
    // The end script of the horizontal axis may have deleted the node, so scrollY is touched only
    // if it is still alive. Both axes get the same time.
    const auto verticalRunning = alive != nullptr && tickScroll (scrollY, false, now);

    if (alive != nullptr && !horizontalRunning && !verticalRunning)
        stopTimer();
}

//==================================================================================================
// Content node of the scroll container.

void LayoutComponentProxy::mouseWheelMove (const juce::MouseEvent& event,
                                           const juce::MouseWheelDetails& wheel)
{
    // One notch scrolls one child: the viewport multiplies a wheel delta by 14 single steps, and its single
    // step already measures a child (setSingleStepSizes), so the delta keeps only its direction.
    auto details = wheel;

    // A purely horizontal wheel movement, or content without a child to measure, passes through
    // unchanged.
    if (details.deltaY != 0.0f && getLayoutChild (0) != nullptr)
        details.deltaY = details.deltaY > 0.0f ? kOneStepWheelDelta : -kOneStepWheelDelta;

    juce::Component::mouseWheelMove (event, details);
}

// When the content changes size, the view returns to the same share of it, using the ratios stored
// by setViewPositionOn. Without an owner that scrolls there is nothing to place.
void LayoutComponentProxy::resized()
{
    auto* owner = LayoutManager::findParentLayoutComponent (this);

    if (owner == nullptr || owner->getViewport() == nullptr)
        return;

    owner->getViewport()->setViewPosition (
        static_cast<int> (static_cast<float> (getWidth()) * owner->scrollRatioX),
        static_cast<int> (static_cast<float> (getHeight()) * owner->scrollRatioY));
}

// The smallest box around the displayed areas of all child nodes, or an empty one if none has a
// size. With reduceWidth, children described as 100 percent wide are counted narrower by the
// scroll bar: 200 wide with a bar of 20 counts as 180, so such a child does not cause sideways
// scrolling by itself.
juce::Rectangle<int> LayoutComponentProxy::computeChildrenBounds (bool reduceWidth) const
{
    auto* owner = LayoutManager::findParentLayoutComponent (this);
    auto* shownBy = owner != nullptr ? owner->getViewport() : nullptr;
    const auto thickness = reduceWidth && shownBy != nullptr && describedStyle.overflowVisible.getValue()
                               ? shownBy->getScrollBarThickness()
                               : 0;
    juce::Rectangle<int> box;
    bool first = true;

    for (int i = getNumLayoutChildren(); --i >= 0;)
    {
        auto* node = dynamic_cast<LayoutComponent*> (getLayoutChild (i));

        if (node == nullptr)
            continue;

        const auto& shown = node->displayedStyle;
        juce::Rectangle<int> area (shown.x.getValue(), shown.y.getValue(), shown.width.getValue(),
                                   shown.height.getValue());
        const auto& width = node->describedStyle.width;

        if (thickness > 0 && width.isRelative() && width.getValue() == 100)
            area.setWidth (juce::jmax (area.getWidth() - thickness, 0));

        // An area without width or height is left out, so that its position alone cannot stretch
        // the box.
        if (area.getWidth() <= 0 || area.getHeight() <= 0)
            continue;

        box = first ? area : box.getUnion (area);
        first = false;
    }

    return box;
}

// Fits the content to its children. The first measurement assumes no bars; if it exceeds the
// holder in either direction, the children are measured again with the bar's width taken off.
void LayoutComponentProxy::childBoundsChanged (juce::Component*)
{
    auto box = computeChildrenBounds (false);
    auto* holder = getParentComponent();

    if (holder == nullptr)
    {
        setSize (box.getWidth(), box.getHeight());
        return;
    }

    const auto shown = holder->getLocalBounds();

    if (box.getHeight() > shown.getHeight() || box.getWidth() > shown.getWidth())
        box = computeChildrenBounds (true);

    juce::Rectangle<int> result = box;

    // The content also covers the whole holder: children of 100 by 300 in a holder of 200 by 150
    // give 200 by 300. While the holder has no size yet, the children's box is used alone.
    if (shown.getWidth() > 0 && shown.getHeight() > 0)
        result = box.getWidth() > 0 && box.getHeight() > 0 ? shown.getUnion (box) : shown;

    setSize (result.getWidth(), result.getHeight());
}

// Only ever enlarges. Content 300 high in a holder that grows to 400 becomes 400 and stays so when
// the holder shrinks; making it smaller is left to childBoundsChanged.
void LayoutComponentProxy::parentSizeChanged()
{
    auto* holder = getParentComponent();

    if (holder == nullptr)
        return;

    setBounds (getX(), getY(), juce::jmax (getWidth(), holder->getWidth()),
               juce::jmax (getHeight(), holder->getHeight()));
}

//==================================================================================================
// Saved state.

namespace
{
    // These names are written by createStateText and read by restoreState. After a rename, states
    // already stored yield 0 for that value, and with a size of 0 they are ignored.
    constexpr const char* kStateX = "displayedStyle.xPosition";
    constexpr const char* kStateY = "displayedStyle.yPosition";
    constexpr const char* kStateHeight = "displayedStyle.height";
    constexpr const char* kStateWidth = "displayedStyle.width";
    constexpr const char* kStateOnDesktop = "describedStyle.isOnDesktop";
} // namespace

// Copies the window's real bounds into the displayed style before saving. Modes from 2 up take
// them from desktopBounds, mode 1 from the window's non-full-screen bounds. A node not on the
// desktop keeps the values of its layout.
void LayoutComponent::updateDisplayedBoundsFromDesktop()
{
    const auto& mode = describedStyle.isOnDesktop;

    if (!mode.isSet() || mode.getValue() <= 0)
        return;

    juce::Rectangle<int> rect;

    if (mode.getValue() >= 2)
        rect = juce::Rectangle<int>::fromString (desktopBounds);
    else if (auto* window = getPeer())
        rect = window->getNonFullScreenBounds();

    const auto pass = stamp();
    auto place = [pass] (LayoutPosition& position, int value)
    {
        // Each value is stamped with the same pass, which marks the four as belonging together.
        position = value; // the unit stays
        position.setLayoutPass (pass);
    };

    place (displayedStyle.x, rect.getX());
    place (displayedStyle.y, rect.getY());
    place (displayedStyle.height, rect.getHeight());
    place (displayedStyle.width, rect.getWidth());
}

juce::String LayoutComponent::createStateText()
{
    updateDisplayedBoundsFromDesktop();

    // No height means no usable bounds, for instance mode 1 without a window, where the rectangle
    // stays empty. An empty text is returned instead of a state that restoreState would reject.
    if (displayedStyle.height.getValue() <= 0)
        return {};

    juce::PropertySet state;
    state.setValue (kStateX, displayedStyle.x.getValue());
    state.setValue (kStateY, displayedStyle.y.getValue());
    state.setValue (kStateHeight, displayedStyle.height.getValue());
    state.setValue (kStateWidth, displayedStyle.width.getValue());
    state.setValue (kStateOnDesktop, describedStyle.isOnDesktop.getValue());

    // The root is named after the node, made a valid element name: a node's name need not be one.
    return InternalSettings::toDocumentText (
        *state.createXml (InternalSettings::toElementName (getComponentName())));
}

void LayoutComponent::restoreState (const juce::XmlElement* saved)
{
    if (saved == nullptr)
        return;

    juce::PropertySet state;
    state.restoreFromXml (*saved);
    const auto x = state.getIntValue (kStateX);
    const auto y = state.getIntValue (kStateY);
    const auto height = state.getIntValue (kStateHeight);
    const auto width = state.getIntValue (kStateWidth);
    const auto mode = state.getIntValue (kStateOnDesktop);

    // A missing entry reads as 0, so an incomplete state ends here before anything in the node has
    // changed.
    if (width <= 0 || height <= 0)
        return;

    // The one-screen presentation is not restored on one screen.
    const auto displays = currentDisplayAreas();

    if (displays.size() <= 1 && mode == 4)
        return;

    // A stored state is outside input: the window stays within the displays there are now.
    juce::Rectangle<int> bounds (x, y, width, height), reachable;

    // The box around all displays. The empty starting rectangle is replaced by the first area
    // rather than joined with it.
    for (auto& area : displays)
        reachable = reachable.isEmpty() ? area : reachable.getUnion (area);

    // The size is cut first so the window can fit, then it is moved inside. With one display of
    // 1920 by 1080, a saved 800 by 600 window at (2500, 100) comes back at (1120, 100). With no
    // display known, the saved bounds are used as they are.
    if (!reachable.isEmpty())
        bounds =
            bounds.withSize (std::min (width, reachable.getWidth()), std::min (height, reachable.getHeight()))
                .constrainedWithin (reachable);

    describedStyle.x = bounds.getX();
    describedStyle.y = bounds.getY();
    describedStyle.height = bounds.getHeight();
    describedStyle.width = bounds.getWidth();
    // Kept as text too, because updateDisplayedBoundsFromDesktop reads this form for modes from 2
    // up. It has to match the four values above, or the next save would store different bounds.
    desktopBounds = bounds.toString();
    describedStyle.isOnDesktop = mode;
}

} // namespace maquillage
