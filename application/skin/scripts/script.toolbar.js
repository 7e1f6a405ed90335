// The top bar: transport, tempo and the application commands.
function selkirtTempoText(bpm) {
    return (Math.round(bpm * 10) / 10).toFixed(1) + " BPM";
}
