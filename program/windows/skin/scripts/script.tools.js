// What the skin's scripts share: the skin's own state and small helpers.
var selkirtState = { loaded: false, pane: "library", focusedColumn: 1 };

function selkirtPadId(column, row) {
    return "pad_" + column + "_" + row;
}

function selkirtClamp(value, low, high) {
    return Math.min(high, Math.max(low, value));
}
