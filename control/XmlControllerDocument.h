#pragma once

#include "control/ControllerDocument.h"
#include "control/ControllerKind.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace control
{

/** A controller document kept as its XML tree ("main" with "version" and "controller"), so that what the
    format does not know survives a load and a save. Built-in documents come from embedded text and are
    read-only; custom ones are bound to a file. Message thread. */
class XmlControllerDocument : public ControllerDocument
{
public:
    /** Files above this size are refused before they are parsed. */
    static constexpr juce::int64 kMaxFileBytes = 16 * 1024 * 1024;

    /** Documents nested deeper than this are refused before they are parsed. */
    static constexpr int kMaxDepth = 64;

    /** Icons whose data would decode to more than this are ignored. */
    static constexpr int kMaxIconBytes = 1024 * 1024;

    /** A document of the kind with no file and the empty tree, for an import. */
    explicit XmlControllerDocument (int kind);

    /** A custom document on the file (created empty when missing), loaded at once: only its kind when
        kindOnly is set. A file that does not load leaves the empty tree. */
    XmlControllerDocument (const juce::File& file, int kind, bool kindOnly);

    /** A built-in document from embedded UTF-8 text, of the kind the text names. */
    XmlControllerDocument (const char* data, int size, bool readOnly);

    /** Writes a pending change first. */
    ~XmlControllerDocument() override;

    /** Model + "(" + Manufacturer + ")". */
    juce::String getDocumentTitle() override;

    /** Reads the file: "File does not exist." for no file, "Loading Failed" for anything it refuses. */
    juce::Result loadDocument (const juce::File& file) override;

    /** Writes the tree to the file: "File could not be created" or "Saving Failed" on failure. */
    juce::Result saveDocument (const juce::File& file) override;

    /** The user's documents folder. */
    juce::File getLastDocumentOpened() override;

    /** Nothing. */
    void setLastDocumentOpened (const juce::File&) override {}

    int getKind() override;
    bool isReadOnly() const override { return readOnly; }

    /** Loads the document's own file again, a full read; on failure the empty tree and false. */
    bool reload();

    /** Parses the text into the tree and reads it; false for a text it refuses. */
    bool parseText (const juce::String& text);

    /** Reads the element "controller" of a document of that version. */
    bool readController (const juce::XmlElement& element, int major, int minor);

    /** Replaces the tree by the empty one; the id, record and mappings stay. */
    void initialiseEmpty();

    /** The tree, or null. */
    const juce::XmlElement* getTree() const noexcept { return root.get(); }

    /** The kind an element "controller" names: "keyboard" 0, "midi" 1, anything else -1. */
    static int kindOf (const juce::XmlElement& controller);

    /** The bytes of a memory-block text ("count." and 6 bits per character), or nothing when the count is
        not one the text can carry or is above kMaxIconBytes. */
    static bool decodeIconData (const juce::String& text, juce::MemoryBlock& out);

private:
    std::unique_ptr<juce::XmlElement> root;
    int kind = unknownController;
    bool readOnly = false;
    bool kindOnly = false;

    void ensureTree();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XmlControllerDocument)
};

} // namespace control
