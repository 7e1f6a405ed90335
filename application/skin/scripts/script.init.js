// Runs first, while the body is built: the pane the skin starts on.
var selkirtInitialPane = "library";
