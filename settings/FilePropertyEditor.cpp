#include "settings/FilePropertyEditor.h"

#include "settings/PropertyValue.h"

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
    return value.isString();
}

std::unique_ptr<juce::Component> FilePropertyEditor::createComponent (PropertyValue&) const
{
    // The component class of this editor is not part of the library yet: a page shows an empty row.
    return nullptr;
}

} // namespace settings
