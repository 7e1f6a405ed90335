/*
 * Owns the keyboard presets in one process-wide registry and offers the ones that fit a control to
 * the learn window. The registry's reference-counted list keeps the presets alive, while its
 * lookup maps hold plain pointers into that list. The list model works with ids: it filters the
 * registry by action kind, hands over the matching ids, and the adaptor turns an id back into a
 * preset.
 */
#include "mapping/keyboard/KeyboardPresetRegistry.h"

#include "control/ControlCenter.h"
#include "control/ControlValue.h"

namespace control
{

KeyboardPresetRegistry::KeyboardPresetRegistry()
{
    // The ids follow the order of these lines, from 26 for the trigger button to 33 for the direct
    // integer button. Mapping parameters name their preset by id, so a new preset belongs at the
    // end.
    auto id = kFirstId;
    add (new TriggerButtonKeyboardPreset (id++));
    add (new HolderButtonKeyboardPreset (id++));
    add (new TogglerButtonKeyboardPreset (id++));
    add (new IncDecKeyboardPreset (id++));
    add (new IncButtonKeyboardPreset (id++));
    add (new DecButtonKeyboardPreset (id++));
    add (new DirectButtonKeyboardPreset (id++));
    add (new DirectIntegerButtonKeyboardPreset (id++));
}

KeyboardPresetRegistry::~KeyboardPresetRegistry()
{
    // Clearing the pointer lets the next getInstance() build a new registry instead of returning a
    // deleted one.
    if (instance == this)
        instance = nullptr;
}

KeyboardPresetRegistry& KeyboardPresetRegistry::getInstance()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (instance == nullptr)
        instance = new KeyboardPresetRegistry();
    return *instance;
}

void KeyboardPresetRegistry::deleteInstance()
{
    delete instance;
}

// The preset must not be null, as it is dereferenced right after the assertion. A repeated id or
// name redirects that lookup to the newer preset, while the older one stays in the list. The first
// preset added returns 0.
int KeyboardPresetRegistry::add (const core::Ref<KeyboardMappingPreset>& preset)
{
    jassert (preset != nullptr);
    presets.push_back (preset);
    registered.insert (preset.get());
    byId[preset->getId()] = preset.get();
    idOf[preset.get()] = preset->getId();
    byName[preset->getName()] = preset.get();
    nameOf[preset.get()] = preset->getName();
    return (int)presets.size() - 1;
}

KeyboardMappingPreset* KeyboardPresetRegistry::getAt (int index) const noexcept
{
    return index >= 0 && index < getCount() ? presets[(size_t)index].get() : nullptr;
}

KeyboardMappingPreset* KeyboardPresetRegistry::findById (const lube::Id& id) const
{
    if (!id.isValid())
        return nullptr;
    const auto found = byId.find (id);
    return found != byId.end() ? found->second : nullptr;
}

KeyboardMappingPreset* KeyboardPresetRegistry::findByName (const juce::String& name) const
{
    if (name.isEmpty())
        return nullptr;
    const auto found = byName.find (name);
    return found != byName.end() ? found->second : nullptr;
}

mapping::MappingPreset* KeyboardPresetListAdaptor::getPreset (int32_t id)
{
    return KeyboardPresetRegistry::getInstance().findById (lube::Id ((uint64_t)id));
}

// The kind is read once, here. Without a centre or a command it is none, which later filters to an
// empty list.
KeyboardPresetListModel::KeyboardPresetListModel (ControlCenter* centre, const EventMapping& mapping)
    : PresetListModel (new KeyboardPresetListAdaptor()),
      controlKind (centre != nullptr && mapping.getCommandCount() > 0
                       ? centre->getControlValueKind (mapping.getFirstCommand().getAddress())
                       : ControlValue::Kind::none)
{
}

void KeyboardPresetListModel::filterForControl()
{
    using Kind = ControlValue::Kind;
    using Target = KeyboardMappingPreset::TargetKinds;

    // Stays -1 for kinds no case covers; the loop below then never runs and the list becomes
    // empty.
    int wanted = -1;
    switch (controlKind)
    {
    case Kind::trigger:
        wanted = Target::trigger;
        break;
    case Kind::logic:
        wanted = Target::logic;
        break;
    case Kind::integer:
        wanted = Target::integer;
        break;
    case Kind::normal:
        wanted = Target::normal;
        break;
    case Kind::polar:
        wanted = Target::polar;
        break;
    default:
        break;
    }

    std::vector<lube::Id> suited;
    const auto& registry = KeyboardPresetRegistry::getInstance();

    for (int i = 0; i < registry.getCount() && wanted >= 0; ++i)
    {
        const auto* preset = registry.getAt (i);
        if (preset->getActionKind() == wanted && preset->getInputKind() == 1)
            suited.push_back (preset->getId());
    }

    setPresetIds (suited);
}

void KeyboardPresetListModel::setMapping (const mapping::PresetParameters& parameters)
{
    filterForControl();
    const auto row = indexOfPreset (parameters.getPresetId());
    // Selected first so that getSelectedPreset() yields the preset to load into; the second
    // selection follows once its parameters are in place.
    selectPresetAt (row, false);

    if (auto* current = getSelectedPreset())
        current->loadParameters (parameters);

    selectPresetAt (row, true);
}

} // namespace control
