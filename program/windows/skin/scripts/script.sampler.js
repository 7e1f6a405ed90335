// The pad grid: eight columns of eight pads.
var selkirtGrid = { columns: 8, rows: 8 };
