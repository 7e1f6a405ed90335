/*
 * Builds the window that edits a controller's record. The record is copied into
 * ControllerInfoEditor, and the property rows and the icon editor write to that copy through plain
 * pointers. Icon changes reach the copy at once, while typed text is collected when getInfo calls
 * store on each row. OwnedInfoWindow shows the window without blocking, copies the result out when
 * it closes, and passes it on only for OK.
 */
#include "mapping/editor/ControllerInfoWindow.h"

#include "foundation/vice/FileChoosers.h"

namespace control
{

//==============================================================================
ControllerPropertyEditor::PropertyTextEditor::PropertyTextEditor (const juce::String& name,
                                                                  ControllerInfo* edited, int property)
    : juce::TextEditor (name), record (edited), index (property)
{
    // The false keeps this first fill from being announced as a change of the text.
    setText (record != nullptr ? record->getPropertyValue (index) : juce::String(), false);
    addListener (this);
}

ControllerPropertyEditor::PropertyTextEditor::~PropertyTextEditor()
{
    removeListener (this);
}

void ControllerPropertyEditor::PropertyTextEditor::store()
{
    if (record != nullptr)
        record->setPropertyValue (index, getText());
}

bool ControllerPropertyEditor::PropertyTextEditor::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::tabKey)
    {
        // Tab moves to the next field and Shift+Tab to the previous one; returning true stops the
        // key from going further.
        moveKeyboardFocusToSibling (!key.getModifiers().isShiftDown());
        return true;
    }

    // Return and Escape are left unhandled so that they travel up to the window, where they are
    // the shortcuts of OK and Cancel.
    if (key.isKeyCode (juce::KeyPress::returnKey) || key.isKeyCode (juce::KeyPress::escapeKey))
        return false;

    return juce::TextEditor::keyPressed (key);
}

ControllerPropertyEditor::ControllerPropertyEditor (ControllerInfo* record, int index)
    : editor ("controllerPropertyEditor", record, index),
      label ("controllerPropertyLabel", TRANS (ControllerInfo::getPropertyName (index)) + ":")
{
    addAndMakeVisible (editor);
    addAndMakeVisible (label);
    label.attachToComponent (&editor, true);
}

void ControllerPropertyEditor::resized()
{
    // The first 100 pixels stay free for the label, which is attached to the editor's left: a row
    // 250 wide leaves 150 for the text.
    editor.setBounds (100, 0, getWidth() - 100, getHeight());
}

void ControllerPropertyEditor::lookAndFeelChanged()
{
    // Text already in the editor keeps the font it was inserted with, so a new look must be
    // applied to it explicitly.
    editor.applyFontToAllText (editor.getFont());
}

//==============================================================================
void ControllerIconEditor::ImageViewer::setImage (const juce::Image& shown)
{
    image = shown;
    repaint();
}

void ControllerIconEditor::ImageViewer::paint (juce::Graphics& g)
{
    g.drawRect (getLocalBounds(), 1);
    if (image.isValid())
        g.drawImageWithin (image, 0, 0, getWidth(), getHeight(),
                           juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
    else
        g.drawText ("No Icon", getLocalBounds(), juce::Justification::centred, true);
}

ControllerIconEditor::ControllerIconEditor (ControllerInfo* edited) : record (edited)
{
    addAndMakeVisible (browse);
    browse.addListener (this);
    addAndMakeVisible (viewer);
    if (record != nullptr)
        viewer.setImage (record->getIcon());
}

void ControllerIconEditor::resized()
{
    viewer.setBounds (20, 0, 66, 66);
    // The button is centred under the picture: the viewer spans 20 to 86, its centre is 53, and
    // the button runs from 23 to 83.
    browse.setBounds (viewer.getBounds().getCentreX() - 30, 66, 60, 20);
}

void ControllerIconEditor::buttonClicked (juce::Button*)
{
    // The chooser is the editor's: deleting the editor (a plug-in's host may delete the window) takes the
    // dialog down, and no answer comes back.
    chooser = vice::makeFileChooser ("Set Mapping Icon",
                                     juce::File::getSpecialLocation (juce::File::userDocumentsDirectory),
                                     "*.jpg;*.png;*.gif");
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [this] (const juce::FileChooser& closed)
                          {
                              // A cancelled dialog answers with the empty file, and the icon then
                              // stays as it was.
                              if (closed.getResult() != juce::File())
                                  loadFile (closed.getResult());
                          });
}

bool ControllerIconEditor::isInterestedInFileDrag (const juce::StringArray& files)
{
    // Several files at once are refused, as a record has one icon; filesDropped can therefore take
    // the first entry.
    if (files.size() != 1)
        return false;
    const auto extension = files[0].fromLastOccurrenceOf (".", false, false);
    return extension.equalsIgnoreCase ("jpg") || extension.equalsIgnoreCase ("png") ||
           extension.equalsIgnoreCase ("gif");
}

void ControllerIconEditor::filesDropped (const juce::StringArray& files, int, int)
{
    const juce::File file (files[0]);
    if (file.existsAsFile())
        loadFile (file);
}

void ControllerIconEditor::loadFile (const juce::File& file)
{
    if (record == nullptr)
        return;

    record->setIcon (juce::ImageFileFormat::loadFrom (file));
    // The picture is read back from the record, so the viewer shows what the record now holds
    // rather than what was loaded.
    viewer.setImage (record->getIcon());
}

//==============================================================================
ControllerInfoEditor::ControllerInfoEditor (const ControllerInfo* record)
    : info (std::make_unique<ControllerInfo> (record)),
      vertical (std::make_unique<vice::VerticalLayoutManager>()),
      horizontal (std::make_unique<vice::HorizontalLayoutManager>())
{
    for (int i = 0; i < ControllerInfo::getNumProperties (true); ++i)
    {
        propertyEditors.push_back (std::make_unique<ControllerPropertyEditor> (info.get(), i));
        // The order starts at 1 because JUCE takes 0 as having no explicit order.
        propertyEditors.back()->setExplicitFocusOrder (i + 1);
        addAndMakeVisible (*propertyEditors.back());
        vertical->addFlexibleComponent (propertyEditors.back().get());
    }

    // Tab goes down the properties before it reaches the icon.
    iconEditor = std::make_unique<ControllerIconEditor> (info.get());
    iconEditor->setExplicitFocusOrder (ControllerInfo::getNumProperties (true) + 1);
    addAndMakeVisible (*iconEditor);

    // release hands the column of rows to the horizontal layout and leaves vertical null, so every
    // row must be added before this line.
    horizontal->addLayout (vertical.release(), 250);
    horizontal->addFlexibleComponent (iconEditor.get());
}

ControllerInfoEditor::~ControllerInfoEditor() = default;

// Call this rather than reading the record directly, or typed text is missed. The reference is
// into the editor's own copy and ends with the editor.
ControllerInfo& ControllerInfoEditor::getInfo()
{
    // The editors tell their changes from the message loop: what they show is what was typed.
    for (auto& editor : propertyEditors)
        editor->getEditor().store();
    return *info;
}

void ControllerInfoEditor::resized()
{
    horizontal->layoutComponents (getLocalBounds());
}

//==============================================================================
ControllerInfoWindow::ControllerInfoWindow (const ControllerInfo* record, juce::Component* parent)
    : juce::AlertWindow ("Controller Info", {}, juce::MessageBoxIconType::NoIcon, nullptr)
{
    setUsingNativeTitleBar (true);
    setBounds (100, 100, 400, 300);
    // The numbers are the results the window closes with; OwnedInfoWindow::show takes 1 as
    // acceptance.
    addButton (TRANS ("OK"), 1, juce::KeyPress (juce::KeyPress::returnKey));
    addButton (TRANS ("Cancel"), 0, juce::KeyPress (juce::KeyPress::escapeKey));

    editor = std::make_unique<ControllerInfoEditor> (record);
    // The editor needs its size before it is added, since the alert window arranges custom
    // components by the size they have.
    editor->setBounds (0, 0, getWidth(), getHeight());
    addCustomComponent (editor.get());

    if (parent != nullptr)
    {
        // With a parent the window becomes its child instead of a window of its own, and is
        // centred within it.
        parent->addAndMakeVisible (this);
        centreWithSize (getWidth(), getHeight());
    }
}

ControllerInfoWindow::~ControllerInfoWindow()
{
    // The alert window does not own custom components, so the editor is taken out before it is
    // destroyed.
    removeCustomComponent (0);
    editor.reset();
}

ControllerInfo& ControllerInfoWindow::getEditedInfo()
{
    return editor->getInfo();
}

//==============================================================================
void OwnedInfoWindow::show (const ControllerInfo& record, juce::Component* parent,
                            juce::LookAndFeel* lookAndFeel, Accepted accepted)
{
    auto made = std::make_unique<ControllerInfoWindow> (&record, parent);
    // The window does not own the look-and-feel, which must outlive it.
    if (lookAndFeel != nullptr)
        made->setLookAndFeel (lookAndFeel);
    window.show (std::move (made),
                 [accepted = std::move (accepted)] (int result, auto gone)
                 {
                     // The record belongs to the window, so it is copied before the window is
                     // destroyed. The callback runs last, when the window is already gone.
                     const ControllerInfo edited (gone->getEditedInfo());
                     gone.reset();
                     if (result == 1 && accepted)
                         accepted (edited);
                 });
}

} // namespace control
