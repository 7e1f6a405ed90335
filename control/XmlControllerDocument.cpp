/*
 * Reads and writes a controller description as an XML tree whose root is "main", holding a version
 * and a controller with id, properties, icon and mappings. Loading passes from loadDocument to
 * parseText, which checks size and nesting before it builds the tree, and on to readController,
 * which copies the contents into the document's id, record and mappings. Saving goes the other
 * way: saveDocument completes the tree, overwrites the parts it knows and writes the whole to the
 * file. The tree is kept between the two, so elements this code does not know survive a load and a
 * save.
 */
#include "control/XmlControllerDocument.h"

#include "control/IconDecoder.h"

#include "foundation/vice/GuardedXmlParser.h"

namespace control
{

namespace
{
    // Shared by the size check and the parser, so a caller cannot tell the two failures apart by
    // the message.
    const juce::String loadingFailed ("Loading Failed");

    // How deep the text nests its elements, by a linear scan that skips comments, processing instructions,
    // declarations, character data and quoted attribute values; stops counting once past the limit.
    int nestingDepth (const juce::String& text, int limit)
    {
        auto p = text.getCharPointer();
        int depth = 0, deepest = 0;

        // Without the end mark the rest of the text belongs to the skipped part, so the scan jumps
        // to the terminator and the outer loop ends.
        auto skipPast = [&p] (const char* end)
        {
            const auto found = p.indexOf (juce::CharPointer_ASCII (end));

            if (found < 0)
            {
                p = p.findTerminatingNull();
                return;
            }

            p += found + int (strlen (end));
        };

        // For "<a><b/><c><d></d></c></a>" the depth goes 1, 2, 3 and the result is 3; "<b/>" is
        // not counted. With a limit of 2 the scan stops right after "<d>", and 3 is already enough
        // for the caller to refuse the text.
        while (!p.isEmpty() && deepest <= limit)
        {
            if (*p != '<')
            {
                ++p;
                continue;
            }

            ++p;

            if (p.compareUpTo (juce::CharPointer_ASCII ("!--"), 3) == 0)
                skipPast ("-->");
            else if (p.compareUpTo (juce::CharPointer_ASCII ("![CDATA["), 8) == 0)
                skipPast ("]]>");
            else if (*p == '?')
                skipPast ("?>");
            else if (*p == '!')
                skipPast (">");
            else if (*p == '/')
            {
                --depth;
                skipPast (">");
            }
            else
            {
                // An opening tag: walk to its end, past quoted values; "/>" closes it at once.
                juce::juce_wchar quote = 0, previous = 0;

                while (!p.isEmpty())
                {
                    const auto c = p.getAndAdvance();

                    // Inside quotes only the same quote character counts, so the ">" in a value
                    // such as "a>b" does not end the tag.
                    if (quote != 0)
                    {
                        if (c == quote)
                            quote = 0;
                    }
                    else if (c == '"' || c == '\'')
                        quote = c;
                    else if (c == '>')
                        break;

                    previous = c;
                }

                // The loop leaves before it stores the ">", so this is the character just before
                // it: a slash there means the element closed itself and adds no level.
                if (previous != '/')
                    deepest = juce::jmax (deepest, ++depth);
            }
        }

        return deepest;
    }

    // An unsigned decimal: blanks skipped, then digits up to the first other character, modulo 2^32.
    uint32_t readUnsigned (const juce::String& text)
    {
        // " 42x" gives 42, while an empty text or "-5" gives 0. "4294967297" wraps round to 1.
        auto p = text.getCharPointer();

        while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
            ++p;

        uint32_t value = 0;

        while (*p >= '0' && *p <= '9')
            value = value * 10u + uint32_t (p.getAndAdvance() - '0');

        return value;
    }

    juce::XmlElement& childOf (juce::XmlElement& parent, const juce::String& name)
    {
        // Finds the first child of that name or appends an empty one, which the parent then owns.
        if (auto* child = parent.getChildByName (name))
            return *child;

        return *parent.createNewChildElement (name);
    }

    void replaceOrAdd (juce::XmlElement& parent, const juce::String& name,
                       std::unique_ptr<juce::XmlElement> element)
    {
        // The parent takes ownership either way. Replacing deletes the old element and keeps its
        // position among its siblings.
        if (auto* existing = parent.getChildByName (name))
            parent.replaceChildElement (existing, element.release());
        else
            parent.addChildElement (element.release());
    }
} // namespace

XmlControllerDocument::XmlControllerDocument (int documentKind) : kind (documentKind)
{
    initialiseEmpty();
}

XmlControllerDocument::XmlControllerDocument (const juce::File& file, int documentKind, bool readKindOnly)
    : kind (documentKind), kindOnly (readKindOnly)
{
    // A file created here is empty and has no "main" element, so the load fails and the document
    // begins with the empty tree.
    if (!file.exists())
        file.create();

    setFile (file);

    if (loadFrom (file, false, false).failed())
        initialiseEmpty();
    else
        saveIfChanged();
}

XmlControllerDocument::XmlControllerDocument (const char* data, int size, bool isReadOnly)
    : readOnly (isReadOnly)
{
    // The result is dropped: after a refused text the root may be null, which getKind and
    // ensureTree both allow for. Text from memory passes the same limits as a file.
    parseText (juce::String::createStringFromData (data, size));
}

XmlControllerDocument::~XmlControllerDocument()
{
    finishPendingSave();
}

void XmlControllerDocument::initialiseEmpty()
{
    // Builds the elements that readController insists on, all without attributes. Only the tree is
    // replaced; the id, the record and the mappings held outside it stay as they are.
    root = std::make_unique<juce::XmlElement> ("main");
    root->createNewChildElement ("version");
    auto* controller = root->createNewChildElement ("controller");

    for (const auto* name : {"id", "properties", "icon"})
        controller->createNewChildElement (name);

    auto* mappingsElement = controller->createNewChildElement ("mappings");
    mappingsElement->createNewChildElement ("input-mappings");
    mappingsElement->createNewChildElement ("output-mappings");
}

void XmlControllerDocument::ensureTree()
{
    // A tree with another root is thrown away, but under "main" only missing elements are added
    // and present ones keep their contents. The two children of "mappings" are not checked,
    // because saveDocument replaces that element as a whole.
    if (root == nullptr || root->getTagName() != "main")
    {
        initialiseEmpty();
        return;
    }

    childOf (*root, "version");
    auto& controller = childOf (*root, "controller");

    for (const auto* name : {"id", "properties", "icon", "mappings"})
        childOf (controller, name);
}

juce::String XmlControllerDocument::getDocumentTitle()
{
    // A model "Pad" made by "Maker" reads "Pad(Maker)", with no blank between.
    return getInfo().getPropertyValue (ControllerInfo::model) + "(" +
           getInfo().getPropertyValue (ControllerInfo::manufacturer) + ")";
}

juce::Result XmlControllerDocument::loadDocument (const juce::File& file)
{
    if (!file.existsAsFile())
        return juce::Result::fail ("File does not exist.");

    // Checked before the file is read into memory. parseText measures again, because it also
    // receives text that came from no file and the UTF-8 length can differ from the file's.
    if (file.getSize() > kMaxFileBytes)
        return juce::Result::fail (loadingFailed);

    return parseText (file.loadFileAsString()) ? juce::Result::ok() : juce::Result::fail (loadingFailed);
}

juce::File XmlControllerDocument::getLastDocumentOpened()
{
    // A fixed starting folder, whatever was opened before.
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

int XmlControllerDocument::kindOf (const juce::XmlElement& controller)
{
    // The comparison is exact, so "MIDI" or a missing attribute counts as unknown.
    const auto text = controller.getStringAttribute ("kind");

    if (text == "keyboard")
        return keyboardController;

    if (text == "midi")
        return midiController;

    return unknownController;
}

int XmlControllerDocument::getKind()
{
    // A known kind is final and the tree is not asked again; while it is unknown, each call looks
    // at the tree and keeps what it finds.
    if (kind == keyboardController || kind == midiController)
        return kind;

    if (root != nullptr)
        if (const auto* controller = root->getChildByName ("controller"))
            kind = kindOf (*controller);

    return kind;
}

bool XmlControllerDocument::reload()
{
    if (loadFrom (getFile(), false, false).failed())
    {
        initialiseEmpty();
        return false;
    }

    saveIfChanged();
    return true;
}

bool XmlControllerDocument::parseText (const juce::String& text)
{
    // Dropped first, so a text refused for its size or depth leaves no tree at all rather than the
    // previous one. A refusal further down leaves the newly parsed tree in place.
    root.reset();

    if (text.getNumBytesAsUTF8() > size_t (kMaxFileBytes) || nestingDepth (text, kMaxDepth) > kMaxDepth)
        return false;

    // A leading byte order mark is cut off, so the parser gets text that begins with the markup
    // itself.
    root = vice::GuardedXmlParser::parse (text.startsWithChar (0xFEFF) ? text.substring (1) : text);

    if (root == nullptr || root->getTagName() != "main")
        return false;

    const auto* versionElement = root->getChildByName ("version");

    if (versionElement == nullptr)
        return false;

    const auto major = versionElement->getIntAttribute ("major");
    const auto minor = versionElement->getIntAttribute ("minor");
    const auto* controller = root->getChildByName ("controller");

    if (controller == nullptr)
        return false;

    // Kind-only reading stops before the id, the record and the mappings, and succeeds even if the
    // kind stays unknown. The flag is cleared, so the next parse, for instance through reload,
    // reads everything.
    if (kindOnly)
    {
        getKind();
        kindOnly = false;
        return true;
    }

    return readController (*controller, major, minor);
}

bool XmlControllerDocument::decodeIconData (const juce::String& text, juce::MemoryBlock& out)
{
    // The text is JUCE's own form: the byte count in decimal, a dot, then six bits per character.
    // Hence at most eight digits are accepted before the dot.
    const auto dot = text.indexOfChar ('.');

    if (dot <= 0 || dot > 8 || !text.substring (0, dot).containsOnly ("0123456789"))
        return false;

    const auto count = text.substring (0, dot).getLargeIntValue();
    const auto characters = juce::int64 (text.length() - dot - 1);

    // "3.abcd" passes, as 4 characters carry 4 * 6 / 8 = 3 bytes, while "4.abcd" is refused. The
    // check precedes decoding because JUCE sizes the block from the stated count before it looks
    // at the characters.
    if (count <= 0 || count > kMaxIconBytes || count > characters * 6 / 8)
        return false;

    return out.fromBase64Encoding (text);
}

bool XmlControllerDocument::readController (const juce::XmlElement& element, int major, int minor)
{
    const auto k = kindOf (element);

    // A document of unknown kind adopts the element's kind. One opened as a keyboard keeps its
    // kind, and the comparison below then refuses a MIDI description.
    if (kind == unknownController)
    {
        kind = k;

        if (!readOnly)
            changed();
    }

    if (k != kind)
        return false;

    if (major != 1 && minor != 0)
        return false;

    const auto* idElement = element.getChildByName ("id");
    const auto* properties = element.getChildByName ("properties");
    const auto* icon = element.getChildByName ("icon");
    const auto* mappingsElement = element.getChildByName ("mappings");

    // All four are looked up before the first setter runs, so if one is missing, the id, the
    // record and the mappings stay as they were.
    if (idElement == nullptr || properties == nullptr || icon == nullptr || mappingsElement == nullptr)
        return false;

    setId (readUnsigned (idElement->getStringAttribute ("ID")));

    // The record is replaced without a change mark: reading is not an edit.
    ControllerInfo record (getInfo());

    // Works on a copy of the current record, so a property whose attribute is absent keeps its
    // present value instead of becoming empty.
    for (int i = 0; i < ControllerInfo::getNumProperties (false); ++i)
        if (properties->hasAttribute (ControllerInfo::getPropertyName (i)))
            record.setPropertyValue (i, properties->getStringAttribute (ControllerInfo::getPropertyName (i)));

    juce::MemoryBlock iconBytes;

    // An icon without usable data is no error: the record keeps the picture it had and reading
    // goes on.
    if (decodeIconData (icon->getStringAttribute ("Data"), iconBytes))
        record.setIcon (IconDecoder::decode (iconBytes.getData(), iconBytes.getSize()));

    replaceInfoQuietly (record);

    const auto* input = mappingsElement->getChildByName ("input-mappings");

    if (input == nullptr)
        return false;

    setInputMappings (*input, false);
    const auto* output = mappingsElement->getChildByName ("output-mappings");

    if (output == nullptr)
        return false;

    setOutputMappings (*output, false);
    return true;
}

juce::Result XmlControllerDocument::saveDocument (const juce::File& file)
{
    if (!file.exists() && file.create().failed())
        return juce::Result::fail ("File could not be created");

    // Needed before the first childOf below, which dereferences the root; that may be null after a
    // failed parse.
    ensureTree();
    auto& versionElement = childOf (*root, "version");
    versionElement.setAttribute ("major", "1");
    versionElement.setAttribute ("minor", "0");

    auto& controller = childOf (*root, "controller");

    // A kind named in the tree wins over the member. The member is written only where the tree
    // names none, and if both are unknown, the attribute is removed.
    if (const auto named = kindOf (controller); named != unknownController)
        kind = named;

    if (kind == keyboardController || kind == midiController)
        controller.setAttribute ("kind", kind == keyboardController ? "keyboard" : "midi");
    else
        controller.removeAttribute ("kind");

    // Written as plain decimal digits, the form readUnsigned takes back.
    childOf (controller, "id").setAttribute ("ID", juce::String (getId()));

    auto& properties = childOf (controller, "properties");

    for (int i = 0; i < ControllerInfo::getNumProperties (false); ++i)
        properties.setAttribute (ControllerInfo::getPropertyName (i), getInfo().getPropertyValue (i));

    // Starts from a fresh element, so that a picture since removed, or one that fails to encode,
    // leaves no old data behind.
    auto icon = std::make_unique<juce::XmlElement> ("icon");

    if (const auto image = getInfo().getIcon(); image.isValid())
    {
        juce::MemoryOutputStream png;
        juce::PNGImageFormat format;

        // Produces the count, dot and characters that decodeIconData expects when the file is read
        // again.
        if (format.writeImageToStream (image, png))
            icon->setAttribute ("Data", png.getMemoryBlock().toBase64Encoding());
    }

    replaceOrAdd (controller, "icon", std::move (icon));
    // The tree receives its own copy of the mappings, so the document's set stays separate from
    // what is written.
    replaceOrAdd (controller, "mappings", std::make_unique<juce::XmlElement> (getMappings()));

    // No document type, UTF-8, attributes wrapped at 60 characters: JUCE's defaults.
    const juce::XmlElement::TextFormat format;

    // JUCE writes a temporary file beside the target and moves it over: a failed write keeps the old file.
    return root->writeTo (file, format) ? juce::Result::ok() : juce::Result::fail ("Saving Failed");
}

} // namespace control
