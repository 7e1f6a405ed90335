#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vice
{

/** A mix-in for a component (the host) that lies over other components and takes drags for them: item
    and file drags go on to the drag-and-drop targets under the pointer among the host's grandparent's
    children, and fall back to the hooks below when no target there is interested. It changes the cursor
    during a drag (restoring it once at the end) and paints a "Drop Zone" overlay while it handles a drag
    itself. The class that mixes it in must also derive from `juce::Component`. Message thread only. */
class DropZone : public juce::DragAndDropTarget,
                 public juce::FileDragAndDropTarget,
                 public juce::ComponentListener
{
public:
    /** Idle: no targets, no overlay, no saved cursor. Message thread only. */
    DropZone() = default;

    /** Stops listening to the current targets' components. Message thread only. */
    ~DropZone() override;

    DropZone (const DropZone&) = delete;
    DropZone& operator= (const DropZone&) = delete;

    /** Paints the overlay while the drop zone handles a drag itself; call it from the host's painting.
        Message thread only. */
    void paintOverlay (juce::Graphics& g);

    /** Whether the cursor follows `getDragCursor` on every move while no target takes the drag.
        Message thread only. */
    void setTracksPosition (bool shouldTrack) noexcept { tracksPosition = shouldTrack; }

    /** Whether the overlay is due: the drop zone itself handles the drag. Message thread only. */
    bool isDragOver() const noexcept { return dragOver; }

    /** The targets that now receive the forwarded drags, or null. Message thread only. */
    juce::DragAndDropTarget* getItemSubTarget() const noexcept { return itemTarget; }
    juce::FileDragAndDropTarget* getFileSubTarget() const noexcept { return fileTarget; }

    /** The first interested item target under the position (host coordinates), or null. Message thread. */
    juce::DragAndDropTarget* findItemTarget (const SourceDetails& details, juce::Point<int> position) const;

    /** The first interested file target under the position (host coordinates), or null; the position in
        its coordinates is written into targetPosition. Message thread only. */
    juce::FileDragAndDropTarget* findFileTarget (const juce::StringArray& files, juce::Point<int> position,
                                                 juce::Point<int>& targetPosition) const;

    /** Item drags, forwarded or handled here. Message thread only. */
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    /** File drags, forwarded or handled here, once the host is interested. Message thread only. */
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** A target's component going away is forgotten without further calls. Message thread only. */
    void componentBeingDeleted (juce::Component& component) override;

protected:
    /** Whether the host takes an item drag no target under it wants; false by default. Message thread. */
    virtual bool isInterestedInDrag (const juce::var& description, juce::Component* source);

    /** An item dropped on the host itself; nothing by default. Message thread only. */
    virtual void itemDroppedHere (const juce::var& description, juce::Component* source, int x, int y);

    /** Whether the host takes these files; false by default. Message thread only. */
    virtual bool isInterestedInFiles (const juce::StringArray& files);

    /** Files dropped on the host itself; nothing by default. Message thread only. */
    virtual void filesDroppedHere (const juce::StringArray& files, int x, int y);

    /** The cursor while the host handles a drag; the dragging hand by default. Message thread only. */
    virtual juce::MouseCursor getDragCursor (int x, int y);

    /** The overlay: nothing for a drag started on the host, else a dark veil, a light rounded outline
        and "Drop Zone" in bold. Message thread only. */
    virtual void paintDropZone (juce::Graphics& g, juce::Component* source);

    /** The component this is mixed into. Message thread only. */
    juce::Component& getHost();

private:
    void setItemTarget (juce::DragAndDropTarget* target);
    void setFileTarget (juce::FileDragAndDropTarget* target);
    void forgetItemTarget();
    void forgetFileTarget();
    template <typename Target, typename Interested>
    Target* findTarget (juce::Point<int> position, juce::Point<int>* targetPosition,
                        Interested&& interested) const;
    SourceDetails inTargetCoordinates (const SourceDetails& details) const;
    void applyCursor (const juce::MouseCursor& cursor);
    void saveCursorIfNeeded();
    void startOwnDrag (juce::Point<int> position, juce::Component* source);
    void endDrag();
    void moveOnOwn (juce::Point<int> position);

    juce::DragAndDropTarget* itemTarget = nullptr;
    juce::Component* itemTargetComponent = nullptr;
    juce::FileDragAndDropTarget* fileTarget = nullptr;
    juce::Component* fileTargetComponent = nullptr;
    juce::MouseCursor savedCursor;
    bool dragOver = false;
    bool tracksPosition = false;
    juce::Component::SafePointer<juce::Component> dragSource;
    juce::Component::SafePointer<juce::Component> cursorComponent;
    bool cursorSaved = false;
    juce::MouseCursor currentCursor;
};

} // namespace vice
