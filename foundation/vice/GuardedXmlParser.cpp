/*
 * Turns XML text into a JUCE element tree, after a scan without recursion has shown that JUCE's
 * recursive reader can take it. parse calls survey, which runs DepthScan; the scan leaves its
 * verdict, position and open elements in a Finding. Only a fine verdict lets expat read the text
 * as well, to learn the line and element of an error. A refused survey ends parse with no tree. A
 * plain expat failure does not: JUCE still decides whether there is a root, and expat's location
 * is put in front of JUCE's message if there is none.
 */
#include "foundation/vice/GuardedXmlParser.h"

#include <expat.h>

#include <cstring>
#include <vector>

namespace vice
{
namespace
{
    using Chars = juce::String::CharPointerType;

    // Outcome of a DepthScan. Anything but fine stops the scan and makes survey refuse the text;
    // malformed XML that JUCE would merely read past or reject keeps the verdict fine.
    enum class Verdict
    {
        fine,
        tooDeep,
        declaresEntities,
        runsOffTheEnd
    };

    // Decides where names end, and so which start tags count as opened. Below 160 just the listed
    // ASCII characters qualify, so 128 to 159 are refused; from 160 up JUCE's letter-or-digit test
    // decides.
    bool isIdentifierChar (juce::juce_wchar c) noexcept
    {
        if (c < 160)
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                   c == '-' || c == ':' || c == '.';

        return juce::CharacterFunctions::isLetterOrDigit (c);
    }

    // Returns p itself when no name starts there, which callers use as the test for a missing
    // name. The terminating zero is not an identifier character, so the loop cannot pass the end
    // of the text.
    Chars findEndOfToken (Chars p) noexcept
    {
        while (isIdentifierChar (*p))
            ++p;

        return p;
    }

    /** What stopped a scan: the verdict, where (in the scanned text) and inside which elements. */
    struct Finding
    {
        Verdict verdict = Verdict::fine;
        // Points into the text given to survey, also when the stop happens inside an expanded
        // entity, so lineOf can compare it with that text's start. It is valid only as long as
        // that string is.
        const char* at = nullptr;
        // Names from the root to the innermost open element; its size is the current depth. A stop
        // leaves it as it stands, because survey takes the element for its message from it.
        std::vector<juce::String> open;
    };

    /** Reads a text step by step the way JUCE's XmlDocument does, building nothing and without recursion,
        and stops at the first thing that would take JUCE's recursive reader too deep or past the end of
        the text. Its steps follow JUCE's own, errors included, because JUCE reads on after most of them:
        the depth that matters is the one JUCE reaches, not the one a strict parser would report. */
    class DepthScan
    {
    public:
        /** A scan of the text; `outer` is where its findings are placed (its own text for a document, the
            document's position of the entity for an expanded entity's text). */
        DepthScan (Chars text, Finding& findingToFill, const char* outer = nullptr)
            : input (text), finding (findingToFill), outerPosition (outer)
        {
        }

        /** JUCE's parseDocumentElement: header, DOCTYPE, then one element with its children. */
        void scanDocument()
        {
            // Once set, this flag is not cleared by any other step, so every open element's loop
            // ends as soon as it next skips whitespace.
            outOfData = false;

            // False without a stop means that the text ended inside the header or DOCTYPE. The
            // verdict then stays fine and the error is left for expat and JUCE to report.
            if (!scanHeader() || !scanDoctype())
                return;

            // Scans the root with all that is below it; text after the root is not looked at.
            scanElement();
        }

        /** JUCE's reading of an expanded entity whose text starts with '<': elements until none. */
        void scanElements()
        {
            while (finding.verdict == Verdict::fine && scanElement())
            {
            }
        }

    private:
        // Result of reading one start tag: none means no name could be read, which also ends the
        // parent's loop; leaf means nothing below it will be read, be it closed by "/>" or
        // malformed; opened means its name was pushed onto finding.open.
        enum class Start
        {
            none,
            leaf,
            opened
        };

        bool stopped() const noexcept { return finding.verdict != Verdict::fine; }

        void stop (Verdict verdict)
        {
            finding.verdict = verdict;
            // An entity's own text is a temporary string that is gone when survey reads the
            // position, so the outer position is stored instead when there is one.
            finding.at = outerPosition != nullptr ? outerPosition : input.getAddress();
        }

        juce::juce_wchar readNextChar() noexcept
        {
            auto c = input.getAndAdvance();

            if (c == 0)
            {
                outOfData = true;
                // Steps back onto the terminating zero, so that later reads meet it again instead
                // of running past the end.
                --input;
            }

            return c;
        }

        // Treats comments and processing instructions as whitespace, looping because more of them
        // may follow. At the end of the text, or in one that is never closed, it sets outOfData.
        void skipNextWhiteSpace()
        {
            for (;;)
            {
                input.incrementToEndOfWhitespace();

                if (input.isEmpty())
                {
                    outOfData = true;
                    break;
                }

                if (*input == '<')
                {
                    // The order of the tests matters: each further character is looked at only
                    // when the one before it matched, so the lookahead never goes beyond the
                    // terminating zero.
                    if (input[1] == '!' && input[2] == '-' && input[3] == '-')
                    {
                        // The opening is stepped over before the search, so its dashes cannot
                        // serve as the closing ones: in "<!-->" only ">" is left, and the comment
                        // stays open. indexOf and += both count characters, not bytes, so the jump
                        // is also right after multi-byte characters.
                        input += 4;
                        const auto closeComment = input.indexOf (juce::CharPointer_ASCII ("-->"));

                        if (closeComment < 0)
                        {
                            outOfData = true;
                            break;
                        }

                        input += closeComment + 3;
                        continue;
                    }

                    if (input[1] == '?')
                    {
                        input += 2;
                        const auto closeBracket = input.indexOf (juce::CharPointer_ASCII ("?>"));

                        if (closeBracket < 0)
                        {
                            outOfData = true;
                            break;
                        }

                        input += closeBracket + 2;
                        continue;
                    }
                }

                break;
            }
        }

        bool scanHeader()
        {
            skipNextWhiteSpace();

            if (input.compareUpTo (juce::CharPointer_ASCII ("<?xml"), 5) == 0)
            {
                const auto headerEnd = juce::CharacterFunctions::find (input, juce::CharPointer_ASCII ("?>"));

                if (headerEnd.isEmpty())
                    return false;

                input = headerEnd + 2;
                skipNextWhiteSpace();
            }

            return true;
        }

        // JUCE expands a DOCTYPE's entities recursively, without a bound: a DOCTYPE that declares any is
        // refused.
        bool scanDoctype()
        {
            if (input.compareUpTo (juce::CharPointer_ASCII ("<!DOCTYPE"), 9) != 0)
                return true;

            const auto doctype = input;
            input += 9;
            const auto dtdStart = input;

            // n counts unclosed '<', starting at 1 for the DOCTYPE's own. For "<!DOCTYPE a
            // [<!ELEMENT a ANY>]>" it goes 1, 2, 1, 0 and stops after the last '>'. Quotes and
            // comments get no special treatment.
            for (int n = 1; n > 0;)
            {
                const auto c = readNextChar();

                if (outOfData)
                    return false;

                if (c == '<')
                    ++n;
                else if (c == '>')
                    --n;
            }

            // A plain text search over the whole DOCTYPE, so the word is also found inside a
            // comment or a quoted value and refuses the text there too.
            if (juce::String (dtdStart, input).containsIgnoreCase ("<!entity"))
            {
                // Moves back so that the reported line is the one where the DOCTYPE starts, not
                // where it ends.
                input = doctype;
                stop (Verdict::declaresEntities);
                return false;
            }

            return true;
        }

        // Reads an attribute value; the caller has checked that the next character is a quote. The
        // value ends at the same kind of quote, so "it's" is one value. Entities are stepped over
        // by readEntity, and the text made from them is dropped because elements cannot come from
        // an attribute.
        void readQuotedString()
        {
            const auto quote = readNextChar();

            while (!outOfData && !stopped())
            {
                const auto c = readNextChar();

                if (c == quote)
                    break;

                // Puts the character back: readEntity expects to stand on the '&', and the inner
                // loop looks at ordinary characters itself.
                --input;

                if (c == '&')
                {
                    readEntity();
                    continue;
                }

                for (;;)
                {
                    const auto character = *input;

                    if (character == quote)
                    {
                        ++input;
                        return;
                    }

                    if (character == '&')
                        break;

                    if (character == 0)
                    {
                        outOfData = true;
                        break;
                    }

                    ++input;
                }
            }
        }

        // The text JUCE makes of an unknown entity (its name); empty for the others.
        juce::String readEntity()
        {
            ++input;

            for (const auto* known : {"amp;", "quot;", "apos;", "lt;", "gt;"})
            {
                // The length includes the semicolon, so "&amp" without one is not taken as known
                // and goes on to the search for a ';' below. Case is ignored: "&AMP;" matches.
                const auto length = static_cast<int> (std::strlen (known));

                if (input.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (known), length) == 0)
                {
                    input += length;
                    return {};
                }
            }

            if (*input == '#')
            {
                ++input;

                if (*input == 'x' || *input == 'X')
                {
                    ++input;
                    int numChars = 0;

                    while (input[0] != ';')
                    {
                        // At most eight digits are accepted. For "&#x41;" the loop stops on the
                        // ';'; with nine digits it stops on the ninth. Either way the character it
                        // stopped on is stepped over below.
                        if (juce::CharacterFunctions::getHexDigitValue (input[0]) < 0 || ++numChars > 8)
                            break;

                        ++input;
                    }

                    // JUCE steps over the character that ended the digits, the text's end included.
                    if (*input == 0)
                    {
                        stop (Verdict::runsOffTheEnd);
                        return {};
                    }

                    ++input;
                }
                else if (input[0] >= '0' && input[0] <= '9')
                {
                    for (int numChars = 0;;)
                    {
                        const auto first = input[0];

                        // Returns while still on the terminating zero, without setting outOfData;
                        // the caller's next read of that zero sets it.
                        if (first == 0)
                            return {};

                        // Only ';' or the thirteenth character ends the loop. What lies between is
                        // not checked to be a digit, so "&#1a;" is consumed whole.
                        if (first == ';' || ++numChars > 12)
                            break;

                        ++input;
                    }

                    ++input;
                }

                return {};
            }

            const auto nameStart = input;
            // The search runs to the end of the text, not to the end of the word. In "a & b; c"
            // the entity is " b", and a distant ';' would take all the markup before it into the
            // name.
            const auto closingSemiColon = input.indexOf (static_cast<juce::juce_wchar> (';'));

            if (closingSemiColon < 0)
            {
                outOfData = true;
                return {};
            }

            input += closingSemiColon + 1;
            return juce::String (nameStart, static_cast<size_t> (closingSemiColon));
        }

        // JUCE's readNextElement up to where it would read the children.
        Start readElementStart()
        {
            skipNextWhiteSpace();

            if (outOfData || *input != '<')
                return Start::none;

            ++input;
            auto endOfToken = findEndOfToken (input);

            // A second try after whitespace, so "< a>" opens an element named a. If there is still
            // no name, the result is none and the enclosing element's loop ends.
            if (endOfToken == input)
            {
                skipNextWhiteSpace();
                endOfToken = findEndOfToken (input);

                if (endOfToken == input)
                    return Start::none;
            }

            const juce::String name (input, endOfToken);
            input = endOfToken;

            while (!stopped())
            {
                skipNextWhiteSpace();
                const auto c = *input;

                if (c == '/' && input[1] == '>')
                {
                    input += 2;
                    return Start::leaf;
                }

                if (c == '>')
                {
                    ++input;
                    // Pushed before the check, so a stop leaves kMaxDepth + 1 names in the list,
                    // the last being the one too many. An element closed by "/>" is not pushed and
                    // does not count towards the depth here.
                    finding.open.push_back (name);

                    if (static_cast<int> (finding.open.size()) > GuardedXmlParser::kMaxDepth)
                        stop (Verdict::tooDeep);

                    return Start::opened;
                }

                // Covers the end of the text as well, since zero is no identifier character. Like
                // the other malformed cases, it gives up this element's children but leaves the
                // position here, so the parent goes on reading from this point.
                if (!isIdentifierChar (c))
                    return Start::leaf;

                input = findEndOfToken (input);
                skipNextWhiteSpace();

                // In <a b c> the attribute b is followed by 'c' instead of '=', so a becomes a
                // leaf and its parent would read on from the '>' as text.
                if (readNextChar() != '=')
                    return Start::leaf;

                skipNextWhiteSpace();

                if (*input != '"' && *input != '\'')
                    return Start::leaf;

                readQuotedString();
            }

            return Start::leaf;
        }

        // JUCE's readNextElement (true) with every level of readChildElements below it, as a loop.
        bool scanElement()
        {
            const auto start = readElementStart();

            if (start == Start::none)
                return false;

            // Size of the list without the element just read. The loop below runs until the list
            // is back to that size, so names pushed by an outer scan are never popped by a scan of
            // an entity's text. For a leaf the loop does not run.
            const auto base = finding.open.size() - (start == Start::opened ? 1 : 0);

            // One round belongs to whichever element is last in the list. When a child opens, the
            // next round is already the child's; when its loop ends, it is popped and the parent
            // continues.
            while (!stopped() && finding.open.size() > base)
                if (!scanChildStep())
                    finding.open.pop_back();

            return true;
        }

        // One round of JUCE's readChildElements loop for the innermost open element; false when that
        // element's loop ends.
        bool scanChildStep()
        {
            const auto preWhitespaceInput = input;
            skipNextWhiteSpace();

            if (outOfData)
                return false;

            if (*input == '<')
            {
                const auto c1 = input[1];

                if (c1 == '/')
                {
                    // The name in the end tag is not compared with the open element: in <a><b></a>
                    // the end tag closes b. Without a '>' the position stays put, so each
                    // enclosing element meets the same end tag and closes too.
                    const auto closeTag = input.indexOf (static_cast<juce::juce_wchar> ('>'));

                    if (closeTag >= 0)
                        input += closeTag + 1;

                    return false;
                }

                if (c1 == '!' && (input + 2).compareUpTo (juce::CharPointer_ASCII ("[CDATA["), 7) == 0)
                {
                    // Steps over the nine characters of "<![CDATA[". Nothing in the section is
                    // read as markup, so "<b>" there adds no depth. If the section is never
                    // closed, outOfData makes the next round end the element.
                    input += 9;

                    for (;;)
                    {
                        const auto c0 = *input;

                        if (c0 == 0)
                        {
                            outOfData = true;
                            break;
                        }

                        if (c0 == ']' && input[1] == ']' && input[2] == '>')
                        {
                            input += 3;
                            break;
                        }

                        ++input;
                    }

                    return true;
                }

                return readElementStart() != Start::none;
            }

            input = preWhitespaceInput;
            return scanCharacterBlock();
        }

        bool scanCharacterBlock()
        {
            while (!stopped())
            {
                const auto c = *input;

                if (c == '<')
                {
                    if (input[1] == '!' && input[2] == '-' && input[3] == '-')
                    {
                        input += 4;
                        const auto closeComment = input.indexOf (juce::CharPointer_ASCII ("-->"));

                        if (closeComment < 0)
                        {
                            outOfData = true;
                            return false;
                        }

                        // A comment does not end the text block; reading goes on right behind it.
                        input += closeComment + 3;
                        continue;
                    }

                    return true;
                }

                if (c == 0)
                {
                    outOfData = true;
                    return false;
                }

                if (c == '&')
                {
                    const auto entity = readEntity();

                    // JUCE reads an entity's text that starts with '<' as elements of their own, at this
                    // depth. Such a text holds no ';', so no entity inside it expands again.
                    if (entity.startsWithChar ('<') && entity[1] != 0)
                        DepthScan (entity.getCharPointer(), finding, input.getAddress()).scanElements();

                    // The nested scan shares finding, so its elements are counted on top of those
                    // already open, and a stop in it ends this loop too. It has its own outOfData:
                    // reaching the end of the entity's text does not end the outer scan.
                    continue;
                }

                for (;; ++input)
                {
                    auto nextChar = *input;

                    if (nextChar == '\r')
                    {
                        nextChar = '\n';

                        if (input[1] == '\n')
                            continue;
                    }

                    if (nextChar == '<' || nextChar == '&')
                        break;

                    if (nextChar == 0)
                    {
                        outOfData = true;
                        return false;
                    }
                }
            }

            // Reached after a stop. True keeps scanElement from popping the innermost name, which
            // survey still needs.
            return true;
        }

        Chars input;
        bool outOfData = false;
        Finding& finding;
        const char* outerPosition;
    };

    int lineOf (const juce::String& text, const char* at)
    {
        int line = 1;

        for (auto* p = text.toRawUTF8(); p < at && *p != 0; ++p)
            if (*p == '\n')
                ++line;

        return line;
    }

    //==============================================================================================
    // The expat reading that locates errors.

    struct ExpatState
    {
        // Expat gives the element handlers just the user data, so the parser is kept here for them
        // to ask for the line and to stop it.
        XML_Parser parser = nullptr;
        std::vector<juce::String> open;
        bool tooDeep = false;
        int tooDeepLine = 0;
    };

    void XMLCALL startElement (void* data, const XML_Char* name, const XML_Char**)
    {
        auto& state = *static_cast<ExpatState*> (data);
        // Copies the name, as expat's buffer for it holds good only during the call.
        state.open.emplace_back (juce::CharPointer_UTF8 (name));

        if ((int)state.open.size() > GuardedXmlParser::kMaxDepth)
        {
            // Stopping makes XML_Parse return its error status, the same as for malformed text.
            // This flag is what tells the two apart afterwards.
            state.tooDeep = true;
            state.tooDeepLine = (int)XML_GetCurrentLineNumber (state.parser);
            XML_StopParser (state.parser, XML_FALSE);
        }
    }

    void XMLCALL endElement (void* data, const XML_Char*)
    {
        auto& state = *static_cast<ExpatState*> (data);

        if (!state.open.empty())
            state.open.pop_back();
    }

    // Undefined entities are skipped, as JUCE's parser does: an external subset that parses to nothing makes
    // expat hand them to the skipped-entity handler instead of failing.
    int XMLCALL externalEntity (XML_Parser parser, const XML_Char* context, const XML_Char*, const XML_Char*,
                                const XML_Char*)
    {
        // The identifiers passed in are ignored and an empty text is parsed in their place, so
        // nothing named by the document is opened. The sub-parser belongs to this function and is
        // freed before returning.
        auto sub = XML_ExternalEntityParserCreate (parser, context, nullptr);

        if (sub == nullptr)
            return XML_STATUS_ERROR;

        auto status = XML_Parse (sub, "", 0, XML_TRUE);
        XML_ParserFree (sub);
        return status == XML_STATUS_ERROR ? XML_STATUS_ERROR : XML_STATUS_OK;
    }

    // Nothing to do: a skipped entity opens no element and is not an error.
    void XMLCALL skippedEntity (void*, const XML_Char*, int) {}

    GuardedXmlParser::Survey surveyWithExpat (const juce::String& text)
    {
        GuardedXmlParser::Survey result;
        ExpatState state;
        state.parser = XML_ParserCreate ("UTF-8");

        if (state.parser == nullptr)
            return result;

        XML_SetUserData (state.parser, &state);
        XML_SetElementHandler (state.parser, startElement, endElement);
        XML_SetParamEntityParsing (state.parser, XML_PARAM_ENTITY_PARSING_UNLESS_STANDALONE);
        // Acts as if there were an external subset even in a document without a DOCTYPE, so
        // externalEntity gets called. It needs the parameter entity parsing set above, and must
        // come before the parsing starts.
        XML_UseForeignDTD (state.parser, XML_TRUE);
        XML_SetExternalEntityRefHandler (state.parser, externalEntity);
        XML_SetSkippedEntityHandler (state.parser, skippedEntity);

        const auto utf8 = text.toRawUTF8();
        const auto size = (int)text.getNumBytesAsUTF8();
        // The whole text goes in as the final piece, so elements still open at its end are
        // reported as an error.
        const auto status = XML_Parse (state.parser, utf8, size, XML_TRUE);

        // Must be tested before the status, which is an error in this case too; otherwise expat's
        // message about an aborted parse would replace the one about depth.
        if (state.tooDeep)
        {
            result.failed = result.refused = result.tooDeep = true;
            result.line = state.tooDeepLine;
            result.element = state.open.size() > 1 ? state.open[state.open.size() - 2] : juce::String();
            result.expatError =
                "nesting deeper than " + juce::String (GuardedXmlParser::kMaxDepth) + " elements";
        }
        else if (status == XML_STATUS_ERROR)
        {
            // Leaves refused untouched: this failure supplies a location, and does not keep JUCE
            // from trying the text.
            result.failed = true;
            result.line = (int)XML_GetCurrentLineNumber (state.parser);
            result.element = state.open.empty() ? juce::String() : state.open.back();
            result.expatError = juce::CharPointer_UTF8 (XML_ErrorString (XML_GetErrorCode (state.parser)));
        }

        // The line and the error code are asked of the parser, so it can be freed only after the
        // result is filled.
        XML_ParserFree (state.parser);
        return result;
    }
} // namespace

GuardedXmlParser::Survey GuardedXmlParser::survey (const juce::String& text)
{
    Finding finding;
    DepthScan (text.getCharPointer(), finding).scanDocument();

    if (finding.verdict == Verdict::fine)
        return surveyWithExpat (text);

    Survey result;
    result.failed = result.refused = true;
    result.tooDeep = finding.verdict == Verdict::tooDeep;
    result.line = lineOf (text, finding.at);

    // A nesting too deep is placed inside the element that holds the one too many.
    const auto inner = finding.open.size() - (result.tooDeep ? 1 : 0);
    // With kMaxDepth + 1 names open, inner is kMaxDepth and the index is that of the last name but
    // one. The second bound guards the unsigned subtraction, which would wrap to a huge number for
    // an empty list.
    result.element = inner > 0 && inner <= finding.open.size() ? finding.open[inner - 1] : juce::String();

    switch (finding.verdict)
    {
    case Verdict::tooDeep:
        result.expatError = "nesting deeper than " + juce::String (kMaxDepth) + " elements";
        break;
    case Verdict::declaresEntities:
        result.expatError = "entity declarations are not accepted";
        break;
    case Verdict::runsOffTheEnd:
        result.expatError = "character reference cut off by the end of the text";
        break;
    case Verdict::fine:
        break;
    }

    return result;
}

std::unique_ptr<juce::XmlElement> GuardedXmlParser::parse (const juce::String& text, juce::String& error)
{
    error.clear();
    const auto found = survey (text);

    auto located = [&found] (const juce::String& message)
    {
        juce::String where = "line " + juce::String (found.line);

        if (found.element.isNotEmpty())
            where << ", in <" << found.element << ">";

        return where + ": " + message;
    };

    if (found.refused)
    {
        error = located (found.expatError);
        return {};
    }

    // Reached only when the survey did not refuse the text: getDocumentElement recurses with the
    // nesting, so the survey has to come first.
    juce::XmlDocument document (text);
    auto root = document.getDocumentElement();

    if (root != nullptr)
        return root;

    auto message = document.getLastParseError();

    if (message.isEmpty())
        message = "no root element";

    // When expat found nothing wrong but JUCE gave no root, there is no line to name and the
    // message stands alone.
    error = found.failed ? located (message) : message;
    return {};
}

std::unique_ptr<juce::XmlElement> GuardedXmlParser::parse (const juce::String& text)
{
    juce::String error;
    return parse (text, error);
}

} // namespace vice
