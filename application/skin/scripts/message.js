// The texts the skin shows in its notifications and dialogs, by key.
var selkirtMessages = {
    padLoading: "Loading...",
    padEmpty: "Empty",
    recording: "Recording",
    libraryEmpty: "Drop packs or samples here"
};

function selkirtMessage(key) {
    var text = selkirtMessages[key];
    return text === undefined ? key : text;
}
