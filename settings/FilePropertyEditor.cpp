/*
 * Keeps the button text, folder flag and wildcard pattern of a path field, and builds the
 * component that edits a value with them. The choice between files and folders is fixed per
 * prototype.
 */
#include "settings/FilePropertyEditor.h"

#include "settings/PropertyValue.h"
#include "settings/FilePropertyEditorComponent.h"

namespace settings
{

FilePropertyEditor::FilePropertyEditor (const juce::String& buttonText, bool folders,
                                        const juce::String& pattern)
    : browseButtonText (buttonText), chooseFolders (folders), wildcardPattern (pattern)
{
}

PropertyEditor* FilePropertyEditor::clone() const
{
    return new FilePropertyEditor (*this);
}

bool FilePropertyEditor::canEdit (const PropertyValue& value) const
{
    // Only strings qualify, because the component reads and writes the path as text.
    return value.isString();
}

std::unique_ptr<juce::Component> FilePropertyEditor::createComponent (PropertyValue& value) const
{
    return std::make_unique<FilePropertyEditorComponent> (value, browseButtonText, chooseFolders,
                                                          wildcardPattern);
}

} // namespace settings
