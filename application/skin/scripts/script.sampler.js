// The pad grid: eight columns of eight pads.
var selkirtGrid = { columns: 8, rows: 8 };

// Each pad's tile shows what the pad does: from its "PadState" (0 empty, 1 loaded, 2 waiting for the grid
// line, 3 playing), a playing pad whose "State" is off (its stop waits for the grid line) as stopping, and a
// pad whose "RecordProgress" runs as recording. The pad element takes the class of what it does.
var selkirtPadStateClasses = ["padEmpty", "padLoaded", "padQueued", "padPlaying"];
var selkirtPadLooks = selkirtPadStateClasses.concat(["padStopping", "padRecording"]).join(" ");
var selkirtPads = {};

function selkirtPadOf(address) {
    var match = /^fam\(PadColumn(\d+)\)\[0x([0-9a-fA-F]+)\]/.exec(String(address));
    if (match === null)
        return null;
    var id = selkirtPadId(match[1], parseInt(match[2], 16));
    if (!(id in selkirtPads))
        selkirtPads[id] = { id: id, state: 0, on: true, recording: false };
    return selkirtPads[id];
}

function selkirtShowPad(pad) {
    var shown = selkirtPadStateClasses[pad.state] || selkirtPadStateClasses[0];
    if (pad.recording)
        shown = "padRecording";
    else if (pad.state === 3 && !pad.on)
        shown = "padStopping";
    modifyClasses(pad.id, selkirtPadLooks, shown);
}

function selkirtPadStateChanged(address, state) {
    var pad = selkirtPadOf(address);
    if (pad === null)
        return;
    pad.state = Number(state);
    selkirtShowPad(pad);
}

function selkirtPadOnChanged(address, on) {
    var pad = selkirtPadOf(address);
    if (pad === null)
        return;
    pad.on = !!on && on !== "0";
    selkirtShowPad(pad);
}

function selkirtPadRecordProgressChanged(address, progress) {
    var pad = selkirtPadOf(address);
    if (pad === null)
        return;
    pad.recording = Number(progress) > 0;
    selkirtShowPad(pad);
}

for (var column = 1; column <= selkirtGrid.columns; ++column)
    for (var row = 1; row <= selkirtGrid.rows; ++row) {
        var pad = "fam(PadColumn" + column + ")[0x" + row.toString(16) + "].";
        registerCommandHandler(pad + "PadState", "selkirtPadStateChanged");
        registerCommandHandler(pad + "State", "selkirtPadOnChanged");
        registerCommandHandler(pad + "RecordProgress", "selkirtPadRecordProgressChanged");
    }
