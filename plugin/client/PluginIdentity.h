#pragma once

// What the plug-in wrappers tell hosts about the plug-in. The build gives the format
// (SELKIRT_PLUGIN_FORMAT_VST3 or SELKIRT_PLUGIN_FORMAT_LV2), the version and the LV2 URI.

#define JucePlugin_Build_VST 0
#define JucePlugin_Build_VST3 SELKIRT_PLUGIN_FORMAT_VST3
#define JucePlugin_Build_AU 0
#define JucePlugin_Build_AUv3 0
#define JucePlugin_Build_AAX 0
#define JucePlugin_Build_Standalone 0
#define JucePlugin_Build_Unity 0
#define JucePlugin_Build_LV2 SELKIRT_PLUGIN_FORMAT_LV2
#define JucePlugin_Enable_IAA 0
#define JucePlugin_Enable_ARA 0

// The VST 2 SDK is not available: the VST3 plug-in does not stand in for a VST 2 one.
#define JUCE_VST3_CAN_REPLACE_VST2 0

// The host sees the 44 mixer parameters and nothing else: no parameters that stand for MIDI controllers.
#define JUCE_VST3_EMULATE_MIDI_CC_WITH_PARAMETERS 0

#define JucePlugin_Name "selkirt_au"
// Debian's JUCE names the plug-in's LV2 URI after the plug-in unless it is set before its checks run.
#define JucePlugin_LV2URI SELKIRT_LV2_URI
#define JucePlugin_Desc "selkirt_au"
#define JucePlugin_Version 1.4.10
#define JucePlugin_VersionString "1.4.10"
#define JucePlugin_VersionCode 0x1040a
#define JucePlugin_Manufacturer "Halvorn"
#define JucePlugin_ManufacturerWebsite "https://www.halvorn.com"
#define JucePlugin_ManufacturerEmail ""
#define JucePlugin_ManufacturerCode 0x48616c76 // 'Halv'
#define JucePlugin_PluginCode 0x54727641       // 'TrvA'
#define JucePlugin_IsSynth 1
#define JucePlugin_WantsMidiInput 1
#define JucePlugin_ProducesMidiOutput 1
#define JucePlugin_IsMidiEffect 0
#define JucePlugin_EditorRequiresKeyboardFocus 1
#define JucePlugin_VSTUniqueID JucePlugin_PluginCode
#define JucePlugin_VSTCategory kPlugCategSynth
#define JucePlugin_Vst3Category "Instrument|Synth"
#define JucePlugin_VSTNumMidiInputs 16
#define JucePlugin_VSTNumMidiOutputs 16
#define JucePlugin_CFBundleIdentifier com.halvorn.selkirt
#define JucePlugin_AUMainType 'aumu'
#define JucePlugin_AUSubType JucePlugin_PluginCode
#define JucePlugin_AUExportPrefix SelkirtAU
#define JucePlugin_AUExportPrefixQuoted "SelkirtAU"
#define JucePlugin_AUManufacturerCode JucePlugin_ManufacturerCode
#define JucePlugin_AAXIdentifier com.halvorn.selkirt
#define JucePlugin_AAXManufacturerCode JucePlugin_ManufacturerCode
#define JucePlugin_AAXProductId JucePlugin_PluginCode
#define JucePlugin_AAXCategory 0
#define JucePlugin_AAXDisableBypass 0
#define JucePlugin_AAXDisableMultiMono 0
#define JucePlugin_ARAFactoryID ""
#define JucePlugin_ARADocumentArchiveID ""
#define JucePlugin_ARACompatibleArchiveIDs ""
#define JucePlugin_ARAContentTypes 0
#define JucePlugin_ARATransformationFlags 0
