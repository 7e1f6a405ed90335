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

// A double-click on the tempo asks for a new one; the clock keeps it within its range. A comma reads as a
// decimal point; anything that is no tempo changes nothing.
function selkirtTempoTyped(typed) {
    var bpm = parseFloat(String(typed).replace(",", "."));
    return isFinite(bpm) && bpm > 0 ? bpm : 0;
}

function selkirtAskTempo() {
    var bpm = selkirtTempoTyped(prompt("Tempo", "Beats per minute", getComponent("tempo").text));
    if (bpm > 0) {
        dispatchRealControl("fam(BeatClock)[0x1].BPM", bpm);
    }
}
