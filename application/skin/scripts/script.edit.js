// The pad editor.
function selkirtEditTitle(name) {
    return name === "" ? "No pad" : name;
}
