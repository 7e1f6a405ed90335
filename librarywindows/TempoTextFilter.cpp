#include "librarywindows/TempoTextFilter.h"

#include "librarywindows/PackDialogVocabulary.h"

namespace torvane_engine
{

TempoTextFilter::~TempoTextFilter()
{
    if (editor != nullptr)
        editor->removeListener (this);
}

void TempoTextFilter::editorShown (juce::TextEditor& shown)
{
    if (editor != nullptr)
        editor->removeListener (this);
    editor = &shown;
    editor->addListener (this);
}

void TempoTextFilter::editorHidden (juce::TextEditor& hidden)
{
    hidden.removeListener (this);
    if (editor == &hidden)
        editor = nullptr;
}

void TempoTextFilter::textEditorTextChanged (juce::TextEditor& changed)
{
    if (&changed == editor)
        PackDialogVocabulary::applyTempoFilter (changed);
}

} // namespace torvane_engine
