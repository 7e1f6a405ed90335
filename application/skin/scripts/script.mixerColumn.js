// A column strip: volume, mute and stop.
function selkirtColumnLabel(column) {
    return "" + column;
}
