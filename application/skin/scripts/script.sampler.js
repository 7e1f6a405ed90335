// The pad grid: eight columns of eight pads.
var selkirtGrid = { columns: 8, rows: 8 };

// Each pad's tile shows what the pad does: from its "PadState" (0 empty, 1 loaded, 2 waiting for the grid
// line, 3 playing), a playing pad whose "State" is off (its stop waits for the grid line) as stopping, and a
// pad whose "RecordProgress" runs as recording. The pad element takes the class of what it does.
// A loaded pad shows its column's colour: its "PadColorState" is that colour id + 2 (0 empty, 1 playing,
// armed or without a column), and a colour id is an index of the 16-colour column palette, whose
// padLoaded0 to padLoaded15 classes draw the loaded tile in it. Any other id keeps the plain loaded look.
var selkirtPadStateClasses = ["padEmpty", "padLoaded", "padQueued", "padPlaying"];
var selkirtPadColourCount = 16;
var selkirtPadColourClasses = [];
for (var colour = 0; colour < selkirtPadColourCount; ++colour)
    selkirtPadColourClasses.push("padLoaded" + colour);
var selkirtPadLooks =
    selkirtPadStateClasses.concat(["padStopping", "padRecording"], selkirtPadColourClasses).join(" ");
var selkirtPads = {};

function selkirtPadOf(address) {
    var match = /^fam\(PadColumn(\d+)\)\[0x([0-9a-fA-F]+)\]/.exec(String(address));
    if (match === null)
        return null;
    var id = selkirtPadId(match[1], parseInt(match[2], 16));
    if (!(id in selkirtPads))
        selkirtPads[id] = { id: id, state: 0, on: true, recording: false, colour: -1 };
    return selkirtPads[id];
}

function selkirtShowPad(pad) {
    var shown = selkirtPadStateClasses[pad.state] || selkirtPadStateClasses[0];
    if (pad.recording)
        shown = "padRecording";
    else if (pad.state === 3 && !pad.on)
        shown = "padStopping";
    else if (pad.state === 1 && pad.colour >= 0)
        shown = selkirtPadColourClasses[pad.colour];
    modifyClasses(pad.id, selkirtPadLooks, shown);
    // The label is dark over a column's colour, light over the dark tiles.
    var onColour = shown.indexOf("padLoaded") === 0 && shown !== "padLoaded";
    modifyClasses(pad.id.replace("pad_", "padName_"), "padNameOnColour padNamePlain",
                  onColour ? "padNameOnColour" : "padNamePlain");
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

function selkirtPadColorStateChanged(address, colorState) {
    var pad = selkirtPadOf(address);
    if (pad === null)
        return;
    var colour = Number(colorState) - 2;
    pad.colour = colour >= 0 && colour < selkirtPadColourCount && colour === Math.floor(colour) ? colour : -1;
    selkirtShowPad(pad);
}

// A pad outside the grid of the pack in use cannot play, so its tile is shown faded; the tiles are looked
// at again whenever the grid's size changes.
var selkirtTilesOutside = {};

function selkirtShowGridInUse() {
    var grid = selkirtGridInUse();
    for (var column = 1; column <= selkirtGrid.columns; ++column)
        for (var row = 1; row <= selkirtGrid.rows; ++row) {
            var id = selkirtPadId(column, row);
            var outside = column > grid.columns || row > grid.rows;
            if (selkirtTilesOutside[id] !== outside) {
                selkirtTilesOutside[id] = outside;
                // Both ways a class of its own: a tile's opacity stays as last set until a class sets it.
                modifyClasses(id, "padOutsideGrid padInsideGrid", outside ? "padOutsideGrid" : "padInsideGrid");
            }
        }
}

registerCommandHandler("fam(Session)[0x1].ColumnCount", "selkirtShowGridInUse");
registerCommandHandler("fam(Session)[0x1].RowCount", "selkirtShowGridInUse");

for (var column = 1; column <= selkirtGrid.columns; ++column)
    for (var row = 1; row <= selkirtGrid.rows; ++row) {
        var pad = "fam(PadColumn" + column + ")[0x" + row.toString(16) + "].";
        registerCommandHandler(pad + "PadState", "selkirtPadStateChanged");
        registerCommandHandler(pad + "State", "selkirtPadOnChanged");
        registerCommandHandler(pad + "RecordProgress", "selkirtPadRecordProgressChanged");
        registerCommandHandler(pad + "PadColorState", "selkirtPadColorStateChanged");
    }
