// What the skin's scripts share: the skin's own state and small helpers.
var selkirtState = { loaded: false, pane: "library", focusedColumn: 1 };

function selkirtPadId(column, row) {
    return "pad_" + column + "_" + row;
}

// Focuses the pad at the column and row, loaded or empty: the pad editor and the library's double-click act
// on the focused pad.
function selkirtFocusPad(column, row) {
    dispatchIntegerControl("fam(FocusedPad)[0x1].Focus", column * 65536 + row);
}

function selkirtClamp(value, low, high) {
    return Math.min(high, Math.max(low, value));
}

// A library drag names its table and row ids ("sampleTracks:12, 15"): the first track it names, or "" for
// anything else (files, other tables, a broken text).
function selkirtFirstTrackOf(description) {
    var match = /^sampleTracks:\s*(\d+)/.exec(String(description));
    return match === null ? "" : match[1];
}

// Whether the pad at the control address's family and device ("fam(PadColumn1)[0x1]") holds nothing.
function selkirtPadIsEmpty(pad) {
    return getStringControlState(pad + ".MediaId") === "";
}

// The grid of the pack in use, its session's columns and rows: it may be smaller than the window's.
function selkirtGridInUse() {
    return { columns: getIntegerControlState("fam(Session)[0x1].ColumnCount"),
             rows: getIntegerControlState("fam(Session)[0x1].RowCount") };
}

// Whether the pad at the column and row lies inside the grid of the pack in use: a pad plays only there,
// so only there does a tile take media.
function selkirtPadInGrid(column, row) {
    var grid = selkirtGridInUse();
    return Number(column) <= grid.columns && Number(row) <= grid.rows;
}

// Loads the track on the pad when that pad holds nothing: a loaded pad is never replaced by a stray drop
// or double-click.
function selkirtLoadTrackOnEmptyPad(pad, track) {
    if (track !== "" && selkirtPadIsEmpty(pad))
        dispatchStringControl(pad + ".MediaId", "sampleTracks:" + track);
}

// The drop scripts of the pad at the column and row: whether it takes the drag, and the load on the drop.
function selkirtPadTakesDrop(column, row) {
    var pad = "fam(PadColumn" + column + ")[0x" + row + "]";
    return function (description) {
        return selkirtFirstTrackOf(description) !== "" && selkirtPadInGrid(column, row) && selkirtPadIsEmpty(pad);
    };
}

function selkirtPadDrop(column, row) {
    var pad = "fam(PadColumn" + column + ")[0x" + row + "]";
    return function (description) {
        if (selkirtPadInGrid(column, row))
            selkirtLoadTrackOnEmptyPad(pad, selkirtFirstTrackOf(description));
    };
}
