#pragma once

#include "control/ControllerInfo.h"

#include "foundation/vice/HorizontalLayoutManager.h"
#include "foundation/vice/OwnedModalWindow.h"
#include "foundation/vice/VerticalLayoutManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace control
{

/** One text property of a record: its translated name and an editor that writes every change into the
    record at once. Tab and shift+Tab move to the next and previous sibling; Return and Escape go on to the
    window. Message thread. */
class ControllerPropertyEditor : public juce::Component
{
public:
    class PropertyTextEditor : public juce::TextEditor, public juce::TextEditor::Listener
    {
    public:
        PropertyTextEditor (const juce::String& name, ControllerInfo* record, int index);
        ~PropertyTextEditor() override;

        bool keyPressed (const juce::KeyPress& key) override;
        void textEditorTextChanged (juce::TextEditor&) override { store(); }

        /** Writes the text into the record. */
        void store();

    private:
        ControllerInfo* record;
        int index;
    };

    ControllerPropertyEditor (ControllerInfo* record, int index);

    PropertyTextEditor& getEditor() noexcept { return editor; }
    juce::Label& getLabel() noexcept { return label; }

    void resized() override;
    void lookAndFeelChanged() override;

private:
    PropertyTextEditor editor;
    juce::Label label;
};

/** The icon of a record: a viewer ("No Icon" without one), "Browse" and a drop target for one picture.
    "Browse" opens its chooser and returns at once; the picture chosen is loaded when the chooser closes, and
    nothing when the editor went first. Message thread. */
class ControllerIconEditor : public juce::Component,
                             public juce::Button::Listener,
                             public juce::FileDragAndDropTarget
{
public:
    class ImageViewer : public juce::Component
    {
    public:
        void setImage (const juce::Image& shown);
        const juce::Image& getImage() const noexcept { return image; }
        void paint (juce::Graphics& g) override;

    private:
        juce::Image image;
    };

    explicit ControllerIconEditor (ControllerInfo* record);

    void buttonClicked (juce::Button* button) override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** Decodes the file as the record's icon; a file that is no picture changes nothing. */
    void loadFile (const juce::File& file);

    ImageViewer& getViewer() noexcept { return viewer; }
    juce::TextButton& getBrowseButton() noexcept { return browse; }

    void resized() override;

private:
    ControllerInfo* record;
    juce::TextButton browse{"Browse"};
    ImageViewer viewer;
    std::unique_ptr<juce::FileChooser> chooser;
};

/** The editor of a copy of a record: Model, Manufacturer, Version and Publisher over each other on the left,
    the icon on the right. Message thread. */
class ControllerInfoEditor : public juce::Component
{
public:
    explicit ControllerInfoEditor (const ControllerInfo* record);
    ~ControllerInfoEditor() override;

    /** The edited copy. */
    ControllerInfo& getInfo();

    ControllerPropertyEditor& getPropertyEditor (int index) { return *propertyEditors[(size_t)index]; }
    ControllerIconEditor& getIconEditor() noexcept { return *iconEditor; }

    void resized() override;

private:
    std::unique_ptr<ControllerInfo> info;
    std::vector<std::unique_ptr<ControllerPropertyEditor>> propertyEditors;
    std::unique_ptr<ControllerIconEditor> iconEditor;
    std::unique_ptr<vice::VerticalLayoutManager> vertical;
    std::unique_ptr<vice::HorizontalLayoutManager> horizontal;
};

/** "Controller Info": the modal window on a copy of a record; OK (Return) answers 1, Cancel (Escape) 0.
    Message thread. */
class ControllerInfoWindow : public juce::AlertWindow
{
public:
    /** The window at (100, 100, 400, 300), or centred in the parent when given. */
    ControllerInfoWindow (const ControllerInfo* record, juce::Component* parent);
    ~ControllerInfoWindow() override;

    /** The edited copy, while the window exists. */
    ControllerInfo& getEditedInfo();

    ControllerInfoEditor& getEditor() noexcept { return *editor; }

private:
    std::unique_ptr<ControllerInfoEditor> editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControllerInfoWindow)
};

/** The info window of an owner (an editor): shown with enterModalState, never a loop of its own, so that a
    plug-in's host may delete the owner while it is up; deleting this takes the window down, unanswered.
    Message thread. */
class OwnedInfoWindow
{
public:
    /** Gets the edited copy of the record. */
    using Accepted = std::function<void (const ControllerInfo& edited)>;

    /** Shows a window on a copy of the record, in the parent (when given) with the look-and-feel (when not
        null), taking down one still up; on OK accepted gets the edits once the window is gone, unless this
        went first. */
    void show (const ControllerInfo& record, juce::Component* parent, juce::LookAndFeel* lookAndFeel,
               Accepted accepted);

    /** The accepted callback, called only while this exists (for other ways of editing a record). */
    Accepted guard (Accepted accepted) const { return window.guard (std::move (accepted)); }

    /** The window that is up, or null. */
    ControllerInfoWindow* getWindow() const noexcept { return window.get(); }

private:
    vice::OwnedModalWindow<ControllerInfoWindow> window;
};

} // namespace control
