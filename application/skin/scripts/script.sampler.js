// The pad grid: eight columns of eight pads.
var selkirtGrid = { columns: 8, rows: 8 };

// Each pad's tile shows what the pad does, from its "PadState" (0 empty, 1 loaded, 2 waiting for the grid
// line, 3 playing): the pad element takes the class of that state.
var selkirtPadStateClasses = ["padEmpty", "padLoaded", "padQueued", "padPlaying"];

function selkirtPadStateChanged(address, state) {
    var match = /^fam\(PadColumn(\d+)\)\[0x([0-9a-fA-F]+)\]/.exec(String(address));
    if (match === null)
        return;
    var shown = selkirtPadStateClasses[state] || selkirtPadStateClasses[0];
    modifyClasses(selkirtPadId(match[1], parseInt(match[2], 16)), selkirtPadStateClasses.join(" "), shown);
}

for (var column = 1; column <= selkirtGrid.columns; ++column)
    for (var row = 1; row <= selkirtGrid.rows; ++row)
        registerCommandHandler("fam(PadColumn" + column + ")[0x" + row.toString(16) + "].PadState",
                               "selkirtPadStateChanged");
