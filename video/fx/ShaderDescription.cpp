/*
 * Turns a shader file into GLSL the render system accepts, compiles it once and follows the file
 * on disk for its listeners. prepare rewrites the text by the markers it finds, and create feeds
 * the result to compile on the render thread. The folder watch lives only while there are
 * listeners; a delivery for the file reloads the text and header, then tells the listeners. Text,
 * header, file, listeners and watch id share one lock, and the watched name has its own. A watch
 * is removed only after the main lock is released, so the id is first taken out under it.
 */
#include "video/fx/ShaderDescription.h"

#include "video/resources/ShaderResources.h"
#include "video/core/VideoTextureManager.h"

#include "foundation/sys/FileWatchService.h"

#include <OGRE/OgreHighLevelGpuProgram.h>
#include <OGRE/OgreHighLevelGpuProgramManager.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreRenderSystem.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreTechnique.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace video
{

namespace
{

    // The one group programs and caching materials of shader files are made in.

    const char* const shadertoyPreamble =
        "#ifdef GL_ES\n"
        "precision highp float;\n"
        "#endif\n"
        "uniform vec3 iResolution;\n"
        "uniform float iGlobalTime;\n"
        "uniform float iChannelTime[4];\n"
        "uniform vec4 iMouse;\n"
        "uniform vec4 iDate;\n"
        "uniform float iSampleRate;\n"
        "uniform vec3 iChannelResolution[4];\n"
        "uniform int iFrame;\n"
        "uniform float iTimeDelta;\n"
        "uniform float iFrameRate;\n"
        "uniform sampler2D iChannel0;\n"
        "uniform sampler2D iChannel1;\n"
        "uniform sampler2D iChannel2;\n"
        "uniform sampler2D iChannel3;\n"
        "vec4 texture2DGrad(sampler2D s, vec2 uv, vec2 dx, vec2 dy) { return texture2D(s, uv); }\n"
        "vec4 texture2DLod(sampler2D s, vec2 uv, float lod) { return texture2D(s, uv); }\n"
        "vec4 texture(sampler2D s, vec2 uv) { return texture2D(s, uv); }\n";

    // Goes behind the shader's text because it calls mainImage, which must be defined by then.
    // Whatever alpha mainImage writes is replaced by 1. The branch adds nothing to the picture, as
    // no fragment of the window has an x below -1.
    const char* const shadertoyMain =
        "\nvoid main()\n"
        "{\n"
        "    vec4 color = vec4(0.0, 0.0, 0.0, 1.0);\n"
        "    mainImage(color, gl_FragCoord.xy);\n"
        "    // Read by an index the compiler cannot know, the arrays keep their\n"
        "    // declared lengths, which is what the render system expects of them.\n"
        "    if (gl_FragCoord.x < -1.0)\n"
        "    {\n"
        "        int k = int(mod(gl_FragCoord.y, 4.0));\n"
        "        color.rgb += iChannelResolution[k] + vec3(iChannelTime[k]);\n"
        "    }\n"
        "    color.a = 1.0;\n"
        "    gl_FragColor = color;\n"
        "}\n";

    // Both macros work out the place from gl_FragCoord, so the shader needs no varying from a
    // vertex program: with RENDERSIZE.x at 100, the pixel centre 25.5 gives 0.255.
    const char* const isfPreamble = "#define isf_FragNormCoord (gl_FragCoord.xy / RENDERSIZE.xy)\n"
                                    "#define vv_FragNormCoord (gl_FragCoord.xy / RENDERSIZE.xy)\n"
                                    "uniform int PASSINDEX;\n"
                                    "uniform vec2 RENDERSIZE;\n"
                                    "uniform float TIME;\n"
                                    "uniform float TIMEDELTA;\n"
                                    "uniform vec4 DATE;\n"
                                    "uniform int FRAMEINDEX;\n";

    // The fallback stands in only for an absent key; a key that is present with a null value is
    // returned as it is.
    juce::var orDefault (const juce::var& object, const char* key, const juce::var& fallback)
    {
        return object.hasProperty (key) ? object[key] : fallback;
    }

    bool isNumber (const juce::var& v)
    {
        return v.isDouble() || v.isInt() || v.isInt64();
    }

    // One element that is no number makes the whole array count as 0, so [1, 0, 0, "x"] is not
    // taken for a colour of three or four parts.
    int numericArraySize (const juce::var& v)
    {
        const auto* array = v.getArray();
        if (array == nullptr)
            return 0;
        for (const auto& element : *array)
            if (!isNumber (element))
                return 0;
        return array->size();
    }

    // The declaration text for one input, empty for types not handled here. A bool gives two
    // lines: an int uniform, and a plain global under the input's own name, which the main added
    // by prepare fills. A colour's length comes from its value, so four numbers give a vec4, three
    // a vec3, and anything else no declaration.
    juce::String uniformFor (const ShaderDescription::Input& input)
    {
        const auto& type = input.getType();
        if (type == "float")
            return "uniform float " + input.getName() + ";\n";
        if (type == "bool")
            return "uniform int " + ShaderDescription::flagUniformFor (input.getName()) + ";\nbool " +
                   input.getName() + ";\n";
        if (type == "color")
        {
            const auto size = numericArraySize (input.getValue());
            if (size == 4)
                return "uniform vec4 " + input.getName() + ";\n";
            if (size == 3)
                return "uniform vec3 " + input.getName() + ";\n";
        }
        return {};
    }

    // A channel file named by a pack's shader stays inside the shader's folder.
    juce::String channelValue (const juce::String& value, const juce::File& shaderFile)
    {
        // These values name no file, so they pass through without being resolved against the
        // folder.
        if (value == "audio" || value.startsWith ("%builtin%"))
            return value;
        const auto folder = shaderFile.getParentDirectory();
        const auto target = folder.getChildFile (value);
        // getChildFile resolves "..", so the test sees the real destination: for a shader in /fx,
        // "tex/a.png" becomes /fx/tex/a.png, while "../a.png" becomes /a.png and is dropped.
        if (juce::File::isAbsolutePath (value) || !target.isAChildOf (folder))
        {
            juce::Logger::writeToLog ("Shader channel outside the shader's folder dropped: " + value);
            return {};
        }
        return target.getFullPathName();
    }

    void readInputPragmas (juce::String& source, const juce::File& shaderFile,
                           ShaderDescription::Channels& channels)
    {
        // Each round cuts the line it found out of the source, which is what ends the loop.
        // Searching from the start again is needed because the cut moves all later positions.
        for (auto at = source.indexOf ("#pragma input"); at >= 0; at = source.indexOf ("#pragma input"))
        {
            const auto lineEnd = source.indexOf (at, "\n");
            const auto line = lineEnd < 0 ? source.substring (at) : source.substring (at, lineEnd + 1);
            juce::StringArray tokens;
            tokens.addTokens (line.replace ("#pragma input ", ""), " ", "\"");
            tokens.removeEmptyStrings();
            if (tokens.size() == 2)
            {
                const auto channel = tokens[0].trim().removeCharacters ("\n\r");
                const auto value = tokens[1].trim().removeCharacters ("\n\r").unquoted();
                if (value.isNotEmpty())
                {
                    const auto mapped = channelValue (value, shaderFile);
                    // A dropped value leaves the channel as it was; otherwise the last line for a
                    // channel wins.
                    if (mapped.isNotEmpty())
                        channels[channel] = mapped;
                }
            }
            source = source.replace (line, "");
        }
    }

} // namespace

// value is copied from defaultValue, not from d, which has been moved from by then. Members are
// initialised in the order they are declared, so defaultValue must stay declared before value.
ShaderDescription::Input::Input (juce::String n, juce::String t, juce::var d, juce::var lo, juce::var hi)
    : name (std::move (n)), type (std::move (t)), defaultValue (std::move (d)), minimum (std::move (lo)),
      maximum (std::move (hi)), value (defaultValue)
{
}

// Reads value as a place from 0 to 1 in the range: with minimum 2, maximum 6 and value 0.25 the
// result is 2 + 4 * 0.25 = 3.
double ShaderDescription::Input::getRangeValueAsDouble() const
{
    const auto lo = static_cast<double> (minimum);
    return lo + (static_cast<double> (maximum) - lo) * static_cast<double> (value);
}

// Only a double is mapped. An int, a bool or a colour array comes back as stored, so 1.0 gives the
// maximum but an int 1 stays 1.
juce::var ShaderDescription::Input::getRangeValue() const
{
    return value.isDouble() ? juce::var (getRangeValueAsDouble()) : value;
}

// Stores the place converted to the range's units, without clamping: 1.5 in a range from 0 to 10
// stores 15. What is not a number, such as a colour or a bool, is stored untouched.
void ShaderDescription::Input::setNormalisedValue (const juce::var& normalised)
{
    if (!isNumber (normalised))
    {
        value = normalised;
        return;
    }
    const auto lo = static_cast<double> (minimum);
    value = lo + (static_cast<double> (maximum) - lo) * static_cast<double> (normalised);
}

// The reverse of setNormalisedValue, but clamped: in a range from 2 to 6, 3 gives 0.25 and 9 gives
// 1.
juce::var ShaderDescription::Input::getNormalisedValue() const
{
    if (!isNumber (value) || !isNumber (minimum) || !isNumber (maximum))
        return value;
    const auto lo = static_cast<double> (minimum);
    const auto span = static_cast<double> (maximum) - lo;
    const auto place = (static_cast<double> (value) - lo) / span;
    // With minimum equal to maximum the division gives infinity or NaN, which becomes 0 here.
    return std::isfinite (place) ? std::clamp (place, 0.0, 1.0) : 0.0;
}

// Takes the first comment of the text as JSON. When there is none, or it does not parse, json and
// inputs keep what they held before the call.
bool ShaderDescription::Header::parse (const juce::String& text)
{
    const auto open = text.indexOf ("/*");
    const auto close = text.indexOf ("*/");
    if (open < 0 || close < 0 || close < open + 2)
        return false;
    const auto body = text.substring (open + 2, close);
    if (body.isEmpty())
        return false;
    juce::var parsed;
    if (juce::JSON::parse (body, parsed).failed())
        return false;
    json = parsed;
    if (const auto* declared = json["INPUTS"].getArray(); !json.isVoid() && declared != nullptr)
    {
        juce::Array<Input> read;
        for (const auto& entry : *declared)
            read.add (Input (entry["NAME"].toString(), entry["TYPE"].toString(),
                             orDefault (entry, "DEFAULT", 0), orDefault (entry, "MIN", 0),
                             orDefault (entry, "MAX", 1)));
        inputs = read;
    }
    return true;
}

juce::String ShaderDescription::Header::getDescription() const
{
    return json["DESCRIPTION"].isVoid() ? juce::String() : json["DESCRIPTION"].toString();
}

juce::String ShaderDescription::Header::getCredit() const
{
    return json["CREDIT"].isVoid() ? juce::String() : json["CREDIT"].toString();
}

juce::StringArray ShaderDescription::Header::getCategories() const
{
    juce::StringArray categories;
    if (const auto* array = json["CATEGORIES"].getArray())
        for (const auto& entry : *array)
            categories.add (entry.toString());
    return categories;
}

// Ignoring case makes "iChannel0" and "ichannel0" the same key, so the later of two such lines
// replaces the earlier.
ShaderDescription::Channels ShaderDescription::makeChannels()
{
    return Channels ([] (const juce::String& a, const juce::String& b)
                     { return a.compareIgnoreCase (b) < 0; });
}

// Works on text alone, without touching the render system. The two rewrites are independent and
// kind adds up, so a source that meets both conditions goes through both, the JSON header's last.
ShaderDescription::Prepared ShaderDescription::prepare (const juce::String& text,
                                                        const juce::File& shaderFile)
{
    Prepared result{text, plainGlsl, false, makeChannels(), {}};
    result.header.parse (text);
    auto& source = result.source;
    result.autoReload = source.contains ("#pragma autoreload;");
    if (source.contains ("#pragma shadertoy;"))
    {
        source = source.replace ("#pragma shadertoy;", shadertoyPreamble);
        readInputPragmas (source, shaderFile, result.channels);
        result.kind += shadertoy;
        source += shadertoyMain;
    }
    if (result.header.isValid())
    {
        source = source.replace ("IMG_PIXEL", "texture2D").replace ("IMG_NORM_PIXEL", "texture2DRect");
        juce::String uniforms, flags;
        for (const auto& input : result.header.getInputs())
        {
            uniforms += uniformFor (input);
            if (input.getType() == "bool")
                flags += "    " + input.getName() + " = " + flagUniformFor (input.getName()) + " != 0;\n";
        }
        // A flag's value comes as an int (the render system uploads no bool uniform): the shader's own main
        // runs under another name, after one that sets each flag's global from its int.
        if (flags.isNotEmpty())
            source = "#define main selkirtIsfMain\n" + source + "\n#undef main\nvoid main()\n{\n" + flags +
                     "    selkirtIsfMain();\n}\n";
        // The uniforms have to stand before the shader's text, and before the added main, since
        // GLSL wants a name declared before its use.
        source = isfPreamble + uniforms + source;
        result.kind += jsonHeader;
    }
    return result;
}

std::unique_ptr<ShaderDescription> ShaderDescription::create (const juce::String& programName,
                                                              const juce::File& file)
{
    std::unique_ptr<ShaderDescription> description (new ShaderDescription());
    // Off the render thread the caller gets an empty description, not null: no name, no file,
    // nothing compiled.
    if (!VideoTextureManager::getInstance().isRenderThread())
        return description;
    description->name = programName;
    description->file = file;
    description->rememberWatchedName();
    description->prepared = prepare (file.loadFileAsString(), file);
    description->compile();
    return description;
}

// The watch must end before the members go, as a delivery calls into this object.
ShaderDescription::~ShaderDescription()
{
    efsw::WatchID ended = -1;
    {
        const juce::ScopedLock hold (lock);
        ended = std::exchange (watchId, -1);
    }
    endWatch (ended);
}

juce::String ShaderDescription::getSource() const
{
    const juce::ScopedLock hold (lock);
    return prepared.source;
}

ShaderDescription::Header ShaderDescription::getHeader() const
{
    const juce::ScopedLock hold (lock);
    return prepared.header;
}

// Callers may already hold the lock, as setFile and handleFileAction do; it can be entered again
// by the same thread. Only text and header are read anew: kind, channels and the compiled program
// stay as they were.
void ShaderDescription::reload()
{
    const juce::ScopedLock hold (lock);
    prepared.source = file.loadFileAsString();
    prepared.header.parse (prepared.source);
}

void ShaderDescription::setFile (const juce::File& newFile)
{
    efsw::WatchID ended = -1;
    {
        const juce::ScopedLock hold (lock);
        // The watch is on the folder, so going from /fx/a.fs to /fx/b.fs keeps it and only the
        // remembered name changes. The comparison needs the old file, hence its place before the
        // assignment.
        if (watchId >= 0 && newFile.getParentDirectory() != file.getParentDirectory())
            ended = std::exchange (watchId, -1);
        file = newFile;
        rememberWatchedName();
        reload();
    }
    endWatch (ended);
    updateWatch();
}

void ShaderDescription::addListener (Listener* listener)
{
    {
        const juce::ScopedLock hold (lock);
        if (listener != nullptr)
            listeners.addIfNotAlreadyThere (listener);
    }
    // Called outside the block above, because it may remove a watch, and that must not happen with
    // the lock still held by this thread.
    updateWatch();
}

void ShaderDescription::removeListener (Listener* listener)
{
    {
        const juce::ScopedLock hold (lock);
        listeners.removeFirstMatchingValue (listener);
    }
    updateWatch();
}

void ShaderDescription::setInputs (const juce::Array<Input>& inputs)
{
    const juce::ScopedLock hold (lock);
    prepared.header.setInputs (inputs);
}

bool ShaderDescription::isWatching() const
{
    const juce::ScopedLock hold (lock);
    return watchId >= 0;
}

// Brings the watch in line with the listeners: the first one starts it, the last one leaving ends
// it. Calling it when nothing has changed does nothing, so it may follow any change of listeners
// or file.
void ShaderDescription::updateWatch()
{
    efsw::WatchID ended = -1;
    {
        const juce::ScopedLock hold (lock);
        if (listeners.isEmpty() && watchId >= 0)
        {
            ended = std::exchange (watchId, -1);
        }
        else if (!listeners.isEmpty() && watchId < 0 && file != juce::File())
        {
            // Adding waits for no delivery, so it may happen under the lock.
            const auto folder = file.isDirectory() ? file : file.getParentDirectory();
            const auto id = sys::FileWatchService::addWatch (folder.getFullPathName(), this);
            // Any negative answer is a failure and becomes -1, so the next call tries again.
            watchId = id >= 0 ? id : -1;
        }
    }
    endWatch (ended);
}

void ShaderDescription::endWatch (efsw::WatchID ended)
{
    // Removing waits for a delivery under way, which takes the lock: never remove while holding it.
    if (ended >= 0)
        sys::FileWatchService::removeWatch (ended);
}

// The name has a lock of its own so that handleFileAction can turn away events for other files
// without waiting for a reload. It is taken inside the main lock by setFile, so never take the
// main lock while holding this one.
void ShaderDescription::rememberWatchedName()
{
    const juce::ScopedLock hold (nameLock);
    watchedFolder = file.getParentDirectory();
    watchedName = file.getFileName();
}

// Runs on the watcher's thread. The kind of action is not looked at, so removing or renaming the
// file also leads to a reload and a notice.
void ShaderDescription::handleFileAction (efsw::WatchID, const std::string& folder,
                                          const std::string& fileName, efsw::Action, std::string)
{
    // An empty name is the watcher's notice that it lost events: the file may have changed.
    {
        const juce::ScopedLock hold (nameLock);
        // Comparing as files rather than as text lets a trailing separator in the watcher's folder
        // name make no difference.
        if (watchedName.isEmpty() || juce::File (juce::String (folder)) != watchedFolder ||
            (!fileName.empty() && juce::String (fileName) != watchedName))
            return;
    }
    juce::Array<Listener*> toTell;
    {
        const juce::ScopedLock hold (lock);
        reload();
        // The listeners are told from a copy with the lock released; otherwise one that waits for
        // another thread needing the lock would never return.
        toTell = listeners;
    }
    for (int i = toTell.size(); --i >= 0;)
        toTell.getUnchecked (i)->shaderDescriptionChanged (this);
}

// Leaves compiled unset on every failure and logs it, so the caller hears of no exception from
// Ogre. It needs name, file and prepared to be filled in first.
void ShaderDescription::compile()
{
    try
    {
        const auto programName = name.toStdString();
        auto program = Ogre::HighLevelGpuProgramManager::getSingleton().createProgram (
            programName, ShaderResources::kGroup, "glsl", Ogre::GPT_FRAGMENT_PROGRAM);
        program->setSource (prepared.source.toStdString());
        // GLSL programs know neither parameter; Ogre answers false, which is harmless.
        program->setParameter ("entry_point", "main");
        program->setParameter ("profiles", "ps_2_a");
        program->load();
        // Ogre records a compile error on the program instead of throwing, so the catch below
        // would not notice it.
        if (program->hasCompileError())
        {
            juce::Logger::writeToLog ("Shader does not compile: " + file.getFullPathName());
            return;
        }
        auto material = Ogre::MaterialManager::getSingleton().create ("cachingMaterial_" + programName,
                                                                      ShaderResources::kGroup);
        auto* pass = material->getTechnique (0)->getPass (0);
        pass->setFragmentProgram (programName, true);
        material->touch();
        auto* system = Ogre::Root::getSingleton().getRenderSystem();
        // Binds the program once without drawing, with the parameters of the pass made above, then
        // unbinds it so that it does not stay current.
        system->bindGpuProgram (program->_getBindingDelegate());
        system->bindGpuProgramParameters (Ogre::GPT_FRAGMENT_PROGRAM, pass->getFragmentProgramParameters(),
                                          Ogre::GPV_GLOBAL);
        system->unbindGpuProgram (Ogre::GPT_FRAGMENT_PROGRAM);
        // Reached only after the load and the bind went through; an early return or an exception
        // skips it.
        compiled = true;
    }
    catch (const Ogre::Exception& e)
    {
        juce::Logger::writeToLog ("Shader does not compile: " + file.getFullPathName() + ": " +
                                  e.getDescription());
    }
}

} // namespace video
