/*
 * Generates an XML controller document in memory rather than loading one. The first call to
 * getText runs build, which walks the ten by ten pad grid once and gathers input and output
 * mappings in two separate strings, then sets both into the fixed frame around them. The note from
 * noteOf and the alias from padAlias tie a pad's input to its outputs, so both directions must
 * keep using the same pair.
 */
#include "plugin/HostMidiDocument.h"

#include "mapping/controllers/BuiltinDocuments.h"

namespace host_midi_document
{

juce::String hex (int value)
{
    return "0x" + juce::String::toHexString (value);
}

namespace
{
    // The column is written in decimal but the row in hexadecimal: column 10, row 10 gives
    // fam(PadColumn10)[0xa].DirectPlayState.
    juce::String padAlias (int column, int row)
    {
        return "fam(PadColumn" + juce::String (column) + ")[" + hex (row) + "].DirectPlayState";
    }

    juce::String midiElement (int note, int value)
    {
        return "<midi type=\"Note\" parameter=\"" + hex (note) + "\" channel=\"0x1\" value=\"" +
               juce::String (value) + "\"/>";
    }

    // The icon is the program's default controller picture in the documents' encoded form.
    juce::String encodedIcon()
    {
        // toBase64Encoding writes JUCE's own form, the byte count and a dot before the characters,
        // which standard Base64 decoders don't accept. Without the picture the Data attribute
        // stays empty and the document is still built.
        if (const auto* picture = control::findBuiltinDocument ("DefaultIcon.png"))
            return juce::MemoryBlock (picture->data, (size_t)picture->size).toBase64Encoding();
        return {};
    }

    juce::String build()
    {
        juce::String inputs, outputs;
        for (int column = 1; column <= 10; ++column)
            for (int row = 1; row <= 10; ++row)
            {
                const auto alias = padAlias (column, row);
                // Notes run from 1 at column 1, row 1 to 100 (0x64) at column 10, row 10, so no
                // two pads share one and all fit MIDI's 0 to 127.
                const int note = noteOf (column, row);
                inputs << "        <mapping>\n"
                       << "          <events>" << midiElement (note, 127) << "</events>\n"
                       << "          <controls><control alias=\"" << alias << "\"/></controls>\n"
                       << "          <preset name=\"Holder Button\"><parameters><parameter object=\"invert\" "
                          "key=\"on\" value=\"off\"/></parameters></preset>\n"
                       << "        </mapping>\n";
                // Two output mappings per pad, one for each play state: false sends value 0, true
                // sends 127.
                for (const bool on : {false, true})
                    outputs << "        <mapping><control alias=\"" << alias << "\" value=\""
                            << (on ? "true" : "false") << "\"/>" << midiElement (note, on ? 127 : 0)
                            << "</mapping>\n";
            }

        juce::String text;
        text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n"
             << "<main>\n"
             << "  <version major=\"1\" minor=\"0\"/>\n"
             << "  <controller kind=\"midi\">\n"
             << "    <id ID=\"" << kId << "\"/>\n"
             << "    <properties Model=\"VST\" Manufacturer=\"MIDI\" Version=\"1.2\" Publisher=\"Halvorn\" "
                "PCDevice=\"VST MIDI\" MacDevice=\"VST MIDI\" HiRes=\"off\"/>\n"
             << "    <icon Data=\"" << encodedIcon() << "\"/>\n"
             << "    <mappings>\n"
             << "      <input-mappings>\n"
             << inputs << "      </input-mappings>\n"
             << "      <output-mappings>\n"
             << outputs << "      </output-mappings>\n"
             << "    </mappings>\n"
             << "  </controller>\n"
             << "</main>\n";
        return text;
    }
} // namespace

const juce::String& getText()
{
    // Initialisation of a local static is thread-safe, so concurrent first callers wait for a
    // single build and all get the same string.
    static const juce::String text (build());
    return text;
}

} // namespace host_midi_document
