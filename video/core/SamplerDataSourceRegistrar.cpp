/*
 * Builds the named data source lists for transitions, effects, audio/video assignments and video
 * inputs, registers them, and turns selections in them into control messages for the core.
 * Construction makes the empty lists first, then each build step fills its group. A transition
 * chosen by index is brought to the message thread, clamped to the list and selected there; the
 * listener callback then reads the item's shader URI and posts it to the core. The video inputs
 * are polled by a timer and rebuilt when the names differ. Lists are reached through a table of
 * raw pointers, which a replacement source can take over, while separate owning pointers keep the
 * sources made here alive.
 */
#include "video/core/SamplerDataSourceRegistrar.h"

#include "video/sources/CameraDevice.h"

#include "program/ProgramAccessors.h"
#include "datasources/DataSourceRegistry.h"

namespace video
{
namespace
{

    constexpr int deviceTimer = 0;
    constexpr int deviceRefreshMs = 10000;

    // One row of a transition or effect table. A null icon leaves the property out of the item
    // instead of storing an empty one.
    struct Entry
    {
        const char* name;
        const char* shaderUri;
        const char* iconUri;
    };

    // Each transition's text, shader and icon, in list order.
    constexpr std::array<Entry, 7> transitionTable{{
        {"Screen", "halvorn_sampler_transition_screen/", "Video::TransitionScreen"},
        {"Layers \xe2\x86\x90", "halvorn_sampler_transition_layered/", "Video::TransitionFade"},
        {"Layers \xe2\x86\x92", "halvorn_sampler_transition_layered_inv/", "Video::TransitionFade"},
        {"Stripes", "halvorn_sampler_transition_stripes/", "Video::TransitionFade"},
        {"Stripes-static", "halvorn_sampler_transition_fixed_stripes/", "Video::TransitionFade"},
        {"Add", "halvorn_sampler_transition_add/", "Video::TransitionAdditive"},
        {"Multiply", "halvorn_sampler_transition_multiply/", "Video::TransitionMultiply"},
    }};

    // The built-in effects, in list order; "swirl" keeps its "&", so it carries no parameters.
    constexpr std::array<Entry, 18> effectTable{{
        {"colorize", "halvorn_fx_charcoal/?clock=true", nullptr},
        {"more contrast", "halvorn_fx_contrastmore/", nullptr},
        {"color Edge", "halvorn_fx_colorEdge/", nullptr},
        {"less contrast", "halvorn_fx_contrastless/", nullptr},
        {"image wall", "halvorn_fx_array/?textureAddressingMode=Wrap", nullptr},
        {"zoom", "halvorn_fx_zoomBlur/", nullptr},
        {"stripes", "halvorn_fx_stripes/?clock=true", nullptr},
        {"ripple", "halvorn_fx_ripple/?clock=true", nullptr},
        {"bloom", "halvorn_fx_bloom/", nullptr},
        {"displace", "halvorn_fx_radiaDisplace/?textureAddressingMode=Mirror&divider=2.0", nullptr},
        {"flash", "halvorn_fx_flash/?flashR=0.0&flashG=0.0&flashB=0.0&flashA=1.0&clock=true", nullptr},
        {"flash white", "halvorn_fx_flash/?flashR=1.0&flashG=1.0&flashB=1.0&flashA=1.0&clock=true", nullptr},
        {"swirl", "halvorn_fx_swirl/&time=1", nullptr},
        {"brick", "halvorn_fx_brick/", nullptr},
        {"cathode ray tube", "halvorn_fx_cathodeRayTube/?time=1", nullptr},
        {"timed fade", "halvorn_fx_timedFade/?fxMinEndTime=0.5&fxMaxEndTime=6.0", nullptr},
        {"kaleidoscope", "halvorn_fx_kaleidoscope/?textureAddressingMode=Wrap&time=1", nullptr},
        {"strong displace", "halvorn_fx_radiaDisplace/?textureAddressingMode=Mirror&divider=4.0", nullptr},
    }};

    // One choice of an assignment list. Either icon may be null, and its property is then absent
    // from the item.
    struct Assignment
    {
        const char* text;
        const char* iconUri;
        const char* selectedIconUri;
    };

    constexpr std::array<Assignment, 3> mixerAssignments{{
        {"AUDIO", nullptr, nullptr},
        {"VIDEO", nullptr, nullptr},
        {"A+V", nullptr, nullptr},
    }};

    constexpr std::array<Assignment, 3> fxAssignments{{
        {"AUDIO", "Video::FxAudio", "Video::FxAudioSelected"},
        {"VIDEO", "Video::FxVideo", "Video::FxVideoSelected"},
        {"AUDIO+VIDEO", "Video::FxAudioVideo", "Video::FxAudioVideoSelected"},
    }};

    // Indexed by the List values, so the order here must follow that enumeration: the constructor
    // pairs entry i with lists[i], and the other methods reach the same source by its enumerator.
    constexpr std::array<const char*, 10> listNames{"data://video/all_transitions",
                                                    "data://video/transitions",
                                                    "data://video/default_transitions",
                                                    "data://video/fx",
                                                    "data://video/all_fx",
                                                    "data://video/default_fx",
                                                    "data://video/mixer/AV",
                                                    "data://video/fx1/AV",
                                                    "data://video/fx2/AV",
                                                    "data://video/devices"};

    // The shown text is upper-cased, so "more contrast" becomes "MORE CONTRAST"; the shader URI is
    // stored unchanged because file paths in it can be case-sensitive.
    juce::PropertySet namedItem (const juce::String& name, const juce::String& shaderUri, const char* iconUri)
    {
        juce::PropertySet item;
        item.setValue ("default", juce::String (name).toUpperCase());
        item.setValue ("shaderUri", shaderUri);
        if (iconUri != nullptr)
            item.setValue ("iconUri", juce::String::fromUTF8 (iconUri));
        return item;
    }

    juce::PropertySet assignmentItem (const Assignment& a)
    {
        juce::PropertySet item;
        item.setValue ("default", a.text);
        if (a.iconUri != nullptr)
            item.setValue ("iconUri", a.iconUri);
        if (a.selectedIconUri != nullptr)
            item.setValue ("selectedIconUri", a.selectedIconUri);
        return item;
    }

    // The name keeps its case, unlike in namedItem, because refreshDevices compares this stored
    // text with the device names. An altered name would make every poll look like a change and
    // rebuild the list.
    juce::PropertySet deviceItem (const juce::String& name)
    {
        juce::PropertySet item;
        item.setValue ("default", name);
        return item;
    }

    // Gives an empty File when there is no settings folder, so that no path is built from an empty
    // parent.
    juce::File defaultEffectFolder()
    {
        const auto settings = torvane_program::getSettingsFolder();
        if (settings == juce::File())
            return {};
        return settings.getChildFile ("Fxs").getChildFile ("Video");
    }

} // namespace

SamplerDataSourceRegistrar::SamplerDataSourceRegistrar (CoreBase& c)
    : SamplerDataSourceRegistrar (c, defaultEffectFolder())
{
}

// Takes the folder of extra effects explicitly; the other constructor delegates here with the
// default one. All lists must exist before the build steps, which fill them and attach this object
// as listener.
SamplerDataSourceRegistrar::SamplerDataSourceRegistrar (CoreBase& c, const juce::File& effectFolder)
    : core (c)
{
    for (int i = 0; i < listCount; ++i)
    {
        const int availability = i == devices ? 3 : 0;
        owned[(std::size_t)i] =
            std::make_unique<maquillage::DataSource> (listNames[(std::size_t)i], 0, availability);
        lists[(std::size_t)i] = owned[(std::size_t)i].get();
    }
    buildTransitions();
    buildEffects (effectFolder);
    buildAssignments();
    buildDevices();
}

SamplerDataSourceRegistrar::~SamplerDataSourceRegistrar()
{
    // A pending transition request and the device timer both end in code that uses the lists, so
    // they are stopped before the first list is released.
    cancelPendingUpdate();
    stopTimer (deviceTimer);
    for (auto which : {mixerAV, fx1AV, fx2AV, devices, fx, allFx, defaultFx, allTransitions, transitions,
                       defaultTransitions})
        releaseList (which);
}

// Detaches the listener and the registry entry while the source still exists, and only then frees
// the owned object. The cleared table entry is what publish tests for. Must not run twice for the
// same list, since the entry is used without a null test.
void SamplerDataSourceRegistrar::releaseList (List which)
{
    auto* source = lists[(std::size_t)which];
    source->removeListener (this);
    maquillage::DataSourceRegistry::getInstance().unregisterDataSource (source);
    owned[(std::size_t)which].reset();
    lists[(std::size_t)which] = nullptr;
}

void SamplerDataSourceRegistrar::buildTransitions()
{
    auto& registry = maquillage::DataSourceRegistry::getInstance();
    for (const auto& t : transitionTable)
    {
        // These names hold non-ASCII bytes, so they are decoded as UTF-8 explicitly; the plain
        // string constructor expects ASCII.
        const auto item = namedItem (juce::String::fromUTF8 (t.name), t.shaderUri, t.iconUri);
        list (allTransitions).addItem (item, false);
        list (transitions).addItem (item, false);
        list (defaultTransitions).addItem (item, false);
    }
    for (auto which : {allTransitions, transitions, defaultTransitions})
        registry.registerDataSource (&list (which), false);
    if (list (transitions).getNumItems() > 0)
        list (transitions).select (0, true, true);
    list (transitions).setPersistent (true);
    list (transitions).addListener (this, true);
}

void SamplerDataSourceRegistrar::buildEffects (const juce::File& effectFolder)
{
    // Adds the item to all three effect lists, so one index means the same effect in each of them.
    const auto addEffect = [this] (const juce::PropertySet& item)
    {
        for (auto which : {allFx, fx, defaultFx})
            list (which).addItem (item, false);
    };
    for (const auto& e : effectTable)
        addEffect (namedItem (e.name, e.shaderUri, nullptr));

    // Shader files from the folder and its subfolders follow the built-in effects, so the first
    // one found gets index 18 and the built-in indices stay fixed. Their mutual order is whatever
    // the directory iteration yields, as nothing sorts them.
    if (effectFolder.isDirectory())
    {
        for (const auto& entry : juce::RangedDirectoryIterator (
                 effectFolder, true, "*.glsl", juce::File::findFiles, juce::File::FollowSymlinks::noCycles))
        {
            const auto file = entry.getFile();
            const auto text = file.loadFileAsString();
            // A plain text search, so a mention in a shader comment counts too. A file "glow.glsl"
            // that contains "barClock" gets a URI ending in "glow.glsl?clock=true"; without either
            // word it ends in "glow.glsl?".
            const bool clocked = text.contains ("barClock") || text.contains ("cycleClock");
            addEffect (namedItem (file.getFileNameWithoutExtension(),
                                  file.getFullPathName() + "?" + (clocked ? "clock=true" : ""), nullptr));
        }
    }

    list (fx).addListener (this, true);
    list (fx).select (0, true, true);
    list (fx).setPersistent (true);
    auto& registry = maquillage::DataSourceRegistry::getInstance();
    for (auto which : {fx, allFx, defaultFx})
        registry.registerDataSource (&list (which), false);
}

void SamplerDataSourceRegistrar::buildAssignments()
{
    for (const auto& a : mixerAssignments)
        list (mixerAV).addItem (assignmentItem (a), false);
    for (const auto& a : fxAssignments)
    {
        list (fx1AV).addItem (assignmentItem (a), false);
        list (fx2AV).addItem (assignmentItem (a), false);
    }
    auto& registry = maquillage::DataSourceRegistry::getInstance();
    // This object listens to these lists, but selectionChanged has no branch for them, so a choice
    // made here posts no message to the core.
    for (auto which : {mixerAV, fx1AV, fx2AV})
    {
        list (which).setPersistent (true);
        list (which).addListener (this);
        registry.registerDataSource (&list (which), false);
    }
}

void SamplerDataSourceRegistrar::buildDevices()
{
    fillDevices (CameraDevice::getAvailableDevices());
    list (devices).setSectionTitle ("Video Input");
    list (devices).setPersistent (false);
    list (devices).addListener (this);
    list (devices).select (0, true, true);
    maquillage::DataSourceRegistry::getInstance().registerDataSource (&list (devices), false);
    // Polls for added or removed inputs every ten seconds; timerCallback passes the tick to
    // refreshDevices.
    startTimer (deviceTimer, deviceRefreshMs);
}

void SamplerDataSourceRegistrar::fillDevices (const juce::StringArray& names)
{
    for (const auto& name : names)
        list (devices).addItem (deviceItem (name), false);
}

// Rebuilds the device list only when it differs, so an unchanged poll neither clears the items nor
// announces a change. Names are compared position by position: the same devices in another order
// count as different.
void SamplerDataSourceRegistrar::refreshDevices()
{
    const auto names = CameraDevice::getAvailableDevices();
    auto& source = list (devices);
    bool same = names.size() == source.getNumItems();
    for (int i = 0; same && i < names.size(); ++i)
        same = source.getStringAt (i, "default") == names[i];
    if (same)
        return;
    source.clear();
    fillDevices (names);
    source.postDataSourceChanged();
}

// Can be called off the message thread: the index is then stored and handled in an asynchronous
// update. Requests made before that update runs collapse into one, and the last stored index wins.
void SamplerDataSourceRegistrar::selectTransition (int index)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        // Drops an older request still waiting from another thread, which would otherwise run
        // later and override this newer choice.
        cancelPendingUpdate();
        selectTransitionNow (index);
        return;
    }
    // Stored before the trigger, so the callback finds the index it was triggered for or a newer
    // one.
    askedTransition.store (index);
    triggerAsyncUpdate();
}

void SamplerDataSourceRegistrar::handleAsyncUpdate()
{
    selectTransitionNow (askedTransition.load());
}

// Wraps at the ends so that stepping past either one continues at the other. With 7 transitions, 7
// selects 0 and -1 selects 6. This is no modulo: 9 also gives 0, and -3 also gives 6. An empty
// list is left alone.
void SamplerDataSourceRegistrar::selectTransitionNow (int index)
{
    auto& source = list (transitions);
    const int n = source.getNumItems();
    if (n == 0)
        return;
    if (index >= n)
        index = 0;
    else if (index < 0)
        index = n - 1;
    source.select (index, true, true);
}

// Not a pure read: with nothing selected it first selects item 0, so the URI comes from a real
// selection. getSelectedTransition does the same.
juce::String SamplerDataSourceRegistrar::getTransitionUri()
{
    auto& source = list (transitions);
    if (source.getFirstSelected() < 0)
        source.select (0, true, false);
    return source.getStringAt (source.getFirstSelected(), "shaderUri");
}

int SamplerDataSourceRegistrar::getSelectedTransition()
{
    auto& source = list (transitions);
    if (source.getFirstSelected() < 0)
        source.select (0, true, false);
    return source.getFirstSelected();
}

void SamplerDataSourceRegistrar::publish()
{
    for (auto* source : lists)
        if (source != nullptr)
            source->postDataSourceChanged();
}

// Sources are recognised by their pointer in the table, so after a replacement the new source is
// the one that matches.
void SamplerDataSourceRegistrar::selectionChanged (const maquillage::DataSourceBase* source)
{
    if (source == lists[transitions])
    {
        const int index = list (transitions).getFirstSelected();
        if (index < 0)
            return;
        const auto uri = list (transitions).getStringAt (index, "shaderUri");
        // Looks for "time=" in the query text. None of the built-in transition URIs contains it,
        // so selecting one of those stores false.
        usesTime.store (uri.contains ("time="), std::memory_order_relaxed);
        core.postMessage (ControlMessage (-1, MessageId::SetTransition, uri));
    }
    else if (source == lists[fx])
    {
        // Only the first effect posts a message from here; any other effect index is ignored.
        if (list (fx).getFirstSelected() == 0)
            core.postMessage (ControlMessage (0, MessageId::SelectFx, 0));
    }
}

// Redirects the table entry that pointed at the old source, so later reads and selections use the
// new one. The owning pointer is untouched, which keeps the original alive until its list is
// released. A null old source, or a new one that is null or of another type, changes nothing.
void SamplerDataSourceRegistrar::dataSourceReplaced (const maquillage::DataSourceBase* oldSource,
                                                     const maquillage::DataSourceBase* newSource)
{
    auto* replacement =
        dynamic_cast<maquillage::DataSource*> (const_cast<maquillage::DataSourceBase*> (newSource));
    if (oldSource == nullptr || replacement == nullptr)
        return;
    for (auto*& source : lists)
        if (source == oldSource)
            source = replacement;
}

void SamplerDataSourceRegistrar::timerCallback (int timerId)
{
    if (timerId == deviceTimer)
        refreshDevices();
}

} // namespace video
