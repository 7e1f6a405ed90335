#include "settings/FilePropertyEditorComponent.h"

#include "settings/PropertyValue.h"

namespace settings
{

FilePropertyEditorComponent::FilePropertyEditorComponent (PropertyValue& value,
                                                          const juce::String& browseButtonText, bool folders,
                                                          const juce::String& wildcardPattern)
    : PropertyComponent (value), folderMode (folders),
      chooser (std::make_unique<juce::FilenameComponent> ("peakDirectory", juce::File(), true, folders, false,
                                                          wildcardPattern, juce::String(), juce::String()))
{
    // A starting size: pages fit their editors keeping proportions, and an empty one would stay empty.
    setSize (300, 25);
    showValue();
    propertyEditionPermissionChanged (&value);
    addAndMakeVisible (chooser.get());
    chooser->setBrowseButtonText (browseButtonText);
    chooser->addListener (this);
    chooser->setTooltip ({});
}

FilePropertyEditorComponent::~FilePropertyEditorComponent()
{
    chooser->removeListener (this);
    chooser.reset();
}

void FilePropertyEditorComponent::showValue()
{
    const auto path = getPropertyValue().getString();

    // An empty or relative text names no file: JUCE would assert on it and the box shows nothing.
    currentFile = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    chooser->setDefaultBrowseTarget (currentFile);
    chooser->setCurrentFile (currentFile, currentFile != juce::File(), juce::dontSendNotification);
}

void FilePropertyEditorComponent::propertyValueChangedAsync (const PropertyValue*, int)
{
    showValue();
}

void FilePropertyEditorComponent::propertyEditionPermissionChanged (const PropertyValue*)
{
    setEnabled (getPropertyValue().isEditable());
}

void FilePropertyEditorComponent::resized()
{
    if (getHeight() <= 25)
        chooser->setBounds (getLocalBounds());
    else
        chooser->setBounds (getLocalBounds().withSizeKeepingCentre (getWidth(), 25));
}

void FilePropertyEditorComponent::setTooltip (const juce::String& newTooltip)
{
    juce::SettableTooltipClient::setTooltip (newTooltip);
    chooser->setTooltip (newTooltip);
}

void FilePropertyEditorComponent::filenameComponentChanged (juce::FilenameComponent*)
{
    getPropertyValue().setString (chooser->getCurrentFile().getFullPathName());
    showValue();
}

} // namespace settings
