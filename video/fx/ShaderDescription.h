#pragma once

#include "foundation/efsw/FileWatchListener.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <map>
#include <memory>

namespace video
{

/** A generator or effect shader file as the render side reads it: plain GLSL, GLSL with a JSON header
    declaring its inputs, or a Shadertoy-style source marked by "#pragma shadertoy;". */
class ShaderDescription : public efsw::FileWatchListener
{
public:
    /** Hears that the shader file changed on disk. */
    class Listener
    {
    public:
        /** Nothing to free here. */
        virtual ~Listener() = default;

        /** The file was rewritten; its new text and header are in the description. File-watch thread. */
        virtual void shaderDescriptionChanged (ShaderDescription* description) = 0;
    };

    /** The uniform that carries a "bool" input's value, an int of 0 or 1: the render system uploads no
        bool uniform, so the program's global of the input's name is set from this int before the
        shader's own main runs. Any thread. */
    static juce::String flagUniformFor (const juce::String& inputName) { return "selkirt_flag_" + inputName; }

    /** One declared input of a shader header. Any thread. */
    class Input
    {
    public:
        /** An unnamed input of range 0..1 and value 0. Any thread. */
        Input() : Input ({}, {}, 0, 0, 1) {}

        /** An input with its declared values; the value starts as the default. Any thread. */
        Input (juce::String name, juce::String type, juce::var defaultValue, juce::var minimum,
               juce::var maximum);

        /** The input's NAME. Any thread. */
        const juce::String& getName() const noexcept { return name; }

        /** The input's TYPE as written. Any thread. */
        const juce::String& getType() const noexcept { return type; }

        /** DEFAULT (else 0). Any thread. */
        const juce::var& getDefaultValue() const noexcept { return defaultValue; }

        /** MIN (else 0). Any thread. */
        const juce::var& getMinimum() const noexcept { return minimum; }

        /** MAX (else 1). Any thread. */
        const juce::var& getMaximum() const noexcept { return maximum; }

        /** The value as stored. Any thread. */
        const juce::var& getValue() const noexcept { return value; }

        /** A real value mapped from 0..1 onto minimum..maximum; any other value as stored. Any thread. */
        juce::var getRangeValue() const;

        /** The mapped value as a real, without the type test. Any thread. */
        double getRangeValueAsDouble() const;

        /** Stores the value. Any thread. */
        void setValue (const juce::var& newValue) { value = newValue; }

        /** Stores a number mapped from 0..1 onto minimum..maximum; other kinds unchanged. Any thread. */
        void setNormalisedValue (const juce::var& normalised);

        /** A number's place in minimum..maximum as 0..1, held within 0..1 (0 for an empty range), as the
            pad's controls show it; any other value as stored. Any thread. */
        juce::var getNormalisedValue() const;

    private:
        juce::String name, type;
        juce::var defaultValue, minimum, maximum, value;
    };

    /** The JSON header comment of a shader file and the inputs it declares. Any thread. */
    class Header
    {
    public:
        /** Reads the header between the first slash-star and the first star-slash; false (and no change)
            without one, for an empty one or for invalid JSON. Any thread. */
        bool parse (const juce::String& text);

        /** Whether a header was read. Any thread. */
        bool isValid() const { return !json.isVoid(); }

        /** "DESCRIPTION", empty when absent. Any thread. */
        juce::String getDescription() const;

        /** "CREDIT", empty when absent. Any thread. */
        juce::String getCredit() const;

        /** The texts of "CATEGORIES". Any thread. */
        juce::StringArray getCategories() const;

        /** A copy of the inputs. Any thread. */
        juce::Array<Input> getInputs() const { return inputs; }

        /** Replaces the inputs. Any thread. */
        void setInputs (const juce::Array<Input>& newInputs) { inputs = newInputs; }

    private:
        juce::var json;
        juce::Array<Input> inputs;
    };

    /** Kinds of source, as bits. */
    enum Kind
    {
        plainGlsl = 1,
        shadertoy = 2,
        jsonHeader = 4
    };

    /** Texture channels of a Shadertoy source, names compared ignoring case. */
    using Channels =
        std::map<juce::String, juce::String, std::function<bool (const juce::String&, const juce::String&)>>;

    /** A source made ready for Ogre, with what was learnt on the way. */
    struct Prepared
    {
        juce::String source;
        int kind = plainGlsl;
        bool autoReload = false;
        Channels channels;
        Header header;
    };

    /** The shader file's text turned into a fragment program's source: Shadertoy preamble, channels and
        main; ISF preamble and the inputs' uniforms. Channel files outside the shader's folder are dropped.
        Any thread. */
    static Prepared prepare (const juce::String& text, const juce::File& shaderFile);

    /** An empty channel map with case-blind keys. Any thread. */
    static Channels makeChannels();

    /** Reads the shader file, prepares its source and compiles it as the fragment program programName with
        the material "cachingMaterial_" + programName. Off the render thread: an empty description. Render
        thread. */
    static std::unique_ptr<ShaderDescription> create (const juce::String& programName,
                                                      const juce::File& file);

    /** The program name. Any thread. */
    const juce::String& getName() const noexcept { return name; }

    /** Ends the file's watch, if any, waiting for a change notice under way. Owner's thread, never
        from inside a listener. */
    ~ShaderDescription() override;

    /** The prepared source (the raw text after a change; empty when nothing was read). Any thread. */
    juce::String getSource() const;

    /** Reads the file again into the source, parses its header again and updates the watch. Any thread. */
    void setFile (const juce::File& newFile);

    /** Adds a listener unless present, then watches the file. Any thread. */
    void addListener (Listener* listener);

    /** Removes the listener; the watch ends with the last one. Any thread. */
    void removeListener (Listener* listener);

    /** Replaces the header's inputs (the values a pad gave them). Any thread. */
    void setInputs (const juce::Array<Input>& inputs);

    /** Whether the file's folder is being watched. Any thread. */
    bool isWatching() const;

    /** Reloads and tells the listeners when the change is the shader file's, or when the watcher lost
        events (an empty name). File-watch thread. */
    void handleFileAction (efsw::WatchID watchId, const std::string& folder, const std::string& fileName,
                           efsw::Action action, std::string oldName = "") override;

    /** The shader file. Any thread. */
    const juce::File& getFile() const noexcept { return file; }

    /** Whether the program was created, loaded and bound once. Any thread. */
    bool isCompiled() const noexcept { return compiled; }

    /** Whether the file has a JSON header. Any thread. */
    bool hasHeader() const { return getHeader().isValid(); }

    /** Whether the source asks to be reloaded when it changes. Any thread. */
    bool isAutoReload() const noexcept { return prepared.autoReload; }

    /** The kind bits. Any thread. */
    int getKind() const noexcept { return prepared.kind; }

    /** The Shadertoy channels. Any thread. */
    const Channels& getChannels() const noexcept { return prepared.channels; }

    /** The parsed header. Any thread. */
    Header getHeader() const;

private:
    ShaderDescription() = default;
    void compile();
    void reload();
    void updateWatch();
    void endWatch (efsw::WatchID ended);
    void rememberWatchedName();

    juce::String name;
    juce::File file;
    Prepared prepared{{}, plainGlsl, false, makeChannels(), {}};
    bool compiled = false;
    mutable juce::CriticalSection lock; // guards the source, header, file, listeners and watch
    juce::Array<Listener*> listeners;
    efsw::WatchID watchId = -1;

    // The file's folder and name as the watcher's thread compares them, apart from the main lock so that
    // the comparison never waits for an owner that is ending the watch.
    juce::CriticalSection nameLock;
    juce::File watchedFolder;
    juce::String watchedName;
};

} // namespace video
