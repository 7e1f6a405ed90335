#include "settings/FilePropertyEditorComponent.h"

#include "settings/PropertyValue.h"

#include "foundation/vice/FileChoosers.h"

namespace settings
{

namespace
{
    /** JUCE's path box, whose browse button opens the toolkit's own chooser (vice::makeFileChooser says
        why) in place of the one JUCE's box makes, with the same title, place and kind. */
    class PathBox : public juce::FilenameComponent
    {
    public:
        PathBox (bool folders, const juce::String& wildcardPattern)
            : juce::FilenameComponent ("peakDirectory", juce::File(), true, folders, false, wildcardPattern,
                                       juce::String(), juce::String()),
              folderMode (folders), pattern (wildcardPattern)
        {
            takeBrowseButton();
        }

        /** The box makes its browse button anew here. */
        void lookAndFeelChanged() override
        {
            juce::FilenameComponent::lookAndFeelChanged();
            takeBrowseButton();
        }

    private:
        bool folderMode;
        juce::String pattern;
        std::unique_ptr<juce::FileChooser> fileChooser;

        void takeBrowseButton()
        {
            for (auto* child : getChildren())
                if (auto* button = dynamic_cast<juce::Button*> (child))
                    button->onClick = [this] { browse(); };
        }

        void browse()
        {
            fileChooser = vice::makeFileChooser (folderMode ? TRANS ("Choose a new directory")
                                                            : TRANS ("Choose a new file"),
                                                 getLocationToBrowse(), pattern);
            const auto kind =
                folderMode
                    ? juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories
                    : juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
            // The chooser is the box's: deleting the box takes the dialog down, and no answer comes.
            fileChooser->launchAsync (kind,
                                      [this] (const juce::FileChooser& closed)
                                      {
                                          if (closed.getResult() != juce::File())
                                              setCurrentFile (closed.getResult(), true);
                                      });
        }
    };
} // namespace

FilePropertyEditorComponent::FilePropertyEditorComponent (PropertyValue& value,
                                                          const juce::String& browseButtonText, bool folders,
                                                          const juce::String& wildcardPattern)
    : PropertyComponent (value), folderMode (folders),
      chooser (std::make_unique<PathBox> (folders, wildcardPattern))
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
