// The plug-in's menu bar.
var selkirtMenu = { id: "nonNativeMenu" };
