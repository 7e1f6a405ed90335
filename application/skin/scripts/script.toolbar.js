// The top bar: transport, tempo and the application commands.
function selkirtTempoText(bpm) {
    return (Math.round(bpm * 10) / 10).toFixed(1) + " BPM";
}

// The Ableton Link button shows only while the General page's "Display Ableton Link button" is on.
var selkirtLinkButtonSetting = "Display Ableton Link button";

// The setting's handler is given a boolean; the program's settings read back as "1" or "0".
function selkirtShowLinkButton(name, value) {
    switchCase("linkButton", value === true || value === "1" ? "shown" : "hidden");
}

function selkirtShowLinkButtonAsSet() {
    selkirtShowLinkButton(selkirtLinkButtonSetting, getProgramSettingValue(selkirtLinkButtonSetting));
}

registerSettingHandler(selkirtLinkButtonSetting, "selkirtShowLinkButton");
