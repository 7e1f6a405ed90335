#include "foundation/vice/DropZone.h"

#include <iostream>

namespace vice
{

namespace
{
    juce::Component* componentUnderMainPointer()
    {
        return juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
    }
} // namespace

DropZone::~DropZone()
{
    // A target's component outliving the drop zone must not call back into it.
    forgetItemTarget();
    forgetFileTarget();
}

juce::Component& DropZone::getHost()
{
    auto* host = dynamic_cast<juce::Component*> (this);
    jassert (host != nullptr); // the drop zone is mixed into a component
    return *host;
}

bool DropZone::isInterestedInDrag (const juce::var&, juce::Component*)
{
    return false;
}

void DropZone::itemDroppedHere (const juce::var&, juce::Component*, int, int) {}

bool DropZone::isInterestedInFiles (const juce::StringArray&)
{
    return false;
}

void DropZone::filesDroppedHere (const juce::StringArray&, int, int) {}

juce::MouseCursor DropZone::getDragCursor (int, int)
{
    return juce::MouseCursor::DraggingHandCursor;
}

void DropZone::paintOverlay (juce::Graphics& g)
{
    if (dragOver)
        paintDropZone (g, dragSource.getComponent());
}

void DropZone::paintDropZone (juce::Graphics& g, juce::Component* source)
{
    auto& host = getHost();
    if (source == &host)
        return;

    const auto w = host.getWidth();
    const auto h = host.getHeight();
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillRect (host.getLocalBounds());
    g.setColour (juce::Colour (0xffd3d3d3));
    g.drawRoundedRectangle (
        juce::Rectangle<int> (2, 2, juce::jmax (0, w - 4), juce::jmax (0, h - 4)).toFloat(), 2.0f, 2.0f);
    g.setFont (juce::Font (20.0f, juce::Font::bold));
    g.drawText ("Drop Zone", host.getLocalBounds(), juce::Justification::centred, true);
}

template <typename Target, typename Interested>
Target* DropZone::findTarget (juce::Point<int> position, juce::Point<int>* targetPosition,
                              Interested&& interested) const
{
    auto& host = const_cast<DropZone*> (this)->getHost();
    auto* parent = host.getParentComponent();
    auto* grandparent = parent != nullptr ? parent->getParentComponent() : nullptr;
    if (grandparent == nullptr)
        return nullptr;

    const auto onScreen = host.localPointToGlobal (position);
    for (auto* child : grandparent->getChildren())
    {
        if (child == &host || child == parent)
            continue;

        auto* deepest = child->getComponentAt (child->getLocalPoint (nullptr, onScreen));
        auto* candidate = deepest != nullptr ? deepest->getParentComponent() : nullptr;
        auto* target = dynamic_cast<Target*> (candidate);
        if (target == nullptr)
            continue;

        const auto local = candidate->getLocalPoint (nullptr, onScreen);
        if (!interested (*target, local))
            continue;

        if (targetPosition != nullptr)
            *targetPosition = local;
        return target;
    }

    return nullptr;
}

juce::DragAndDropTarget* DropZone::findItemTarget (const SourceDetails& details,
                                                   juce::Point<int> position) const
{
    return findTarget<juce::DragAndDropTarget> (
        position, nullptr,
        [&details] (juce::DragAndDropTarget& target, juce::Point<int> local) {
            return target.isInterestedInDragSource (
                {details.description, details.sourceComponent.get(), local});
        });
}

juce::FileDragAndDropTarget* DropZone::findFileTarget (const juce::StringArray& files,
                                                       juce::Point<int> position,
                                                       juce::Point<int>& targetPosition) const
{
    return findTarget<juce::FileDragAndDropTarget> (
        position, &targetPosition,
        [&files] (juce::FileDragAndDropTarget& target, juce::Point<int>)
        { return target.isInterestedInFileDrag (files); });
}

void DropZone::setItemTarget (juce::DragAndDropTarget* target)
{
    if (target == itemTarget)
        return;

    forgetItemTarget();
    itemTarget = target;
    itemTargetComponent = dynamic_cast<juce::Component*> (target);
    if (itemTargetComponent != nullptr)
        itemTargetComponent->addComponentListener (this);
}

void DropZone::setFileTarget (juce::FileDragAndDropTarget* target)
{
    if (target == fileTarget)
        return;

    forgetFileTarget();
    fileTarget = target;
    fileTargetComponent = dynamic_cast<juce::Component*> (target);
    if (fileTargetComponent != nullptr)
        fileTargetComponent->addComponentListener (this);
}

void DropZone::forgetItemTarget()
{
    // The file target's component may be the same one: it keeps its listener then.
    if (itemTargetComponent != nullptr && itemTargetComponent != fileTargetComponent)
        itemTargetComponent->removeComponentListener (this);
    itemTarget = nullptr;
    itemTargetComponent = nullptr;
}

void DropZone::forgetFileTarget()
{
    if (fileTargetComponent != nullptr && fileTargetComponent != itemTargetComponent)
        fileTargetComponent->removeComponentListener (this);
    fileTarget = nullptr;
    fileTargetComponent = nullptr;
}

juce::DragAndDropTarget::SourceDetails DropZone::inTargetCoordinates (const SourceDetails& details) const
{
    if (itemTargetComponent == nullptr)
        return details;

    auto& host = const_cast<DropZone*> (this)->getHost();
    return {details.description, details.sourceComponent.get(),
            itemTargetComponent->getLocalPoint (&host, details.localPosition)};
}

void DropZone::applyCursor (const juce::MouseCursor& cursor)
{
    if (currentCursor == cursor)
        return;

    currentCursor = cursor;
    if (cursorComponent != nullptr)
        cursorComponent->setMouseCursor (cursor);
}

void DropZone::saveCursorIfNeeded()
{
    if (cursorSaved)
        return;

    savedCursor = cursorComponent != nullptr ? cursorComponent->getMouseCursor()
                                             : juce::MouseCursor (juce::MouseCursor::NormalCursor);
    cursorSaved = true;
}

void DropZone::startOwnDrag (juce::Point<int> position, juce::Component* source)
{
    auto& host = getHost();
    auto* under = componentUnderMainPointer();
    cursorComponent = under != nullptr ? under : &host;
    if (cursorComponent == source)
        cursorComponent = nullptr;

    saveCursorIfNeeded();
    applyCursor (getDragCursor (position.x, position.y));
    dragOver = true;
    host.repaint();
    dragSource = source;
}

void DropZone::endDrag()
{
    if (cursorSaved)
    {
        if (cursorComponent != nullptr)
            cursorComponent->setMouseCursor (savedCursor);
        currentCursor = savedCursor;
    }

    // The saved cursor belongs to this drag alone, also when no component took the drag cursor.
    cursorSaved = false;
    cursorComponent = nullptr;
    dragOver = false;
    getHost().repaint();
    dragSource = nullptr;
}

void DropZone::moveOnOwn (juce::Point<int> position)
{
    if (!tracksPosition)
        return;

    applyCursor (getDragCursor (position.x, position.y));
    getHost().repaint();
}

bool DropZone::isInterestedInDragSource (const SourceDetails& details)
{
    if (findItemTarget (details, details.localPosition) != nullptr)
        return true;

    auto& host = getHost();
    return host.isEnabled() && isInterestedInDrag (details.description, details.sourceComponent.get());
}

void DropZone::itemDragEnter (const SourceDetails& details)
{
    auto* target = findItemTarget (details, details.localPosition);
    if (target == nullptr)
    {
        startOwnDrag (details.localPosition, details.sourceComponent.get());
        return;
    }

    setItemTarget (target);
    itemTarget->itemDragEnter (inTargetCoordinates (details));
    dragOver = false;
    getHost().repaint();
    // JUCE's targets have no say about the normal cursor: the drag cursor applies.
    applyCursor (getDragCursor (details.localPosition.x, details.localPosition.y));
    dragSource = details.sourceComponent.get();
}

void DropZone::itemDragMove (const SourceDetails& details)
{
    saveCursorIfNeeded();

    auto* source = details.sourceComponent.get();
    if (dragSource == nullptr)
        dragSource = source;
    else if (dragSource != source)
        std::cerr << "I am not the one you want." << std::endl;

    // The pointer over another component moves the drag cursor there; over none of ours it stays.
    auto* under = componentUnderMainPointer();
    if (under != nullptr && under != cursorComponent && under != dragSource)
    {
        if (cursorComponent != nullptr)
            cursorComponent->setMouseCursor (savedCursor);
        cursorComponent = under;
        savedCursor = under->getMouseCursor();
        under->setMouseCursor (currentCursor);
    }

    const auto position = details.localPosition;
    auto* target = findItemTarget (details, position);
    if (target != nullptr && itemTarget == nullptr)
    {
        setItemTarget (target);
        const auto forwarded = inTargetCoordinates (details);
        itemTarget->itemDragEnter (forwarded);
        itemTarget->itemDragMove (forwarded);
        applyCursor (getDragCursor (position.x, position.y));
        dragOver = false;
    }
    else if (target != nullptr && target == itemTarget)
    {
        itemTarget->itemDragMove (inTargetCoordinates (details));
        dragOver = false;
    }
    else if (itemTarget != nullptr)
    {
        itemTarget->itemDragExit (inTargetCoordinates (details));
        forgetItemTarget();
        dragOver = true;
    }
    else
    {
        moveOnOwn (position);
        return;
    }

    getHost().repaint();
}

void DropZone::itemDragExit (const SourceDetails& details)
{
    if (itemTarget != nullptr && itemTargetComponent != nullptr)
    {
        const auto local = itemTargetComponent->getLocalPoint (&getHost(), details.localPosition);
        if (itemTargetComponent->getLocalBounds().contains (local) &&
            itemTargetComponent->hitTest (local.x, local.y))
        {
            dragOver = false;
            getHost().repaint();
            dragSource = nullptr;
            return;
        }
    }

    if (itemTarget != nullptr)
    {
        itemTarget->itemDragExit (inTargetCoordinates (details));
        forgetItemTarget();
    }

    endDrag();
}

void DropZone::itemDropped (const SourceDetails& details)
{
    if (itemTarget != nullptr)
        itemTarget->itemDropped (inTargetCoordinates (details));
    else
        itemDroppedHere (details.description, details.sourceComponent.get(), details.localPosition.x,
                         details.localPosition.y);

    // The target took this drop: the next drag starts without one.
    forgetItemTarget();
    endDrag();
}

bool DropZone::isInterestedInFileDrag (const juce::StringArray& files)
{
    return getHost().isEnabled() && isInterestedInFiles (files);
}

void DropZone::fileDragEnter (const juce::StringArray&, int x, int y)
{
    startOwnDrag ({x, y}, nullptr);
}

void DropZone::fileDragMove (const juce::StringArray& files, int x, int y)
{
    juce::Point<int> local;
    auto* target = findFileTarget (files, {x, y}, local);

    if (target != nullptr && target == fileTarget)
    {
        fileTarget->fileDragMove (files, local.x, local.y);
    }
    else if (target != fileTarget)
    {
        if (fileTarget != nullptr)
            fileTarget->fileDragExit (files);
        setFileTarget (target);
        if (target != nullptr)
            target->fileDragEnter (files, local.x, local.y);
    }

    if (target == nullptr)
    {
        dragOver = true;
        moveOnOwn ({x, y});
    }
    else
    {
        dragOver = false;
    }

    getHost().repaint();
}

void DropZone::fileDragExit (const juce::StringArray& files)
{
    if (fileTarget != nullptr)
    {
        fileTarget->fileDragExit (files);
        forgetFileTarget();
    }

    // The drag is over for the drop zone too: the cursor goes back also when a target had it.
    endDrag();
}

void DropZone::filesDropped (const juce::StringArray& files, int x, int y)
{
    juce::Point<int> local;
    auto* target = findFileTarget (files, {x, y}, local);
    setFileTarget (target);

    if (target == nullptr)
    {
        dragOver = true;
        filesDroppedHere (files, x, y);
    }
    else
    {
        target->filesDropped (files, local.x, local.y);
        if (dragOver)
            filesDroppedHere (files, x, y);
    }

    forgetFileTarget();
    endDrag();
}

void DropZone::componentBeingDeleted (juce::Component& component)
{
    if (&component == fileTargetComponent)
    {
        fileTarget = nullptr;
        fileTargetComponent = nullptr;
    }

    if (&component == itemTargetComponent)
    {
        itemTarget = nullptr;
        itemTargetComponent = nullptr;
    }

    component.removeComponentListener (this);
}

} // namespace vice
