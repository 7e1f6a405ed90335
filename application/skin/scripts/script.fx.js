// The column pane: one column's solo, bands and filter at a time, the first from the start.
var selkirtFxColumn = 1;

function selkirtShowColumnFx(column) {
    selkirtFxColumn = column;
    switchCase("fxColumn", String(column));
    for (var tab = 1; tab <= 8; ++tab)
        setComponentsActive(["fxColumnTab_" + tab], tab === column);
}
