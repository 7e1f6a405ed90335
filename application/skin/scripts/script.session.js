// The session's line above the library.
function selkirtSessionTitle(name) {
    return name === "" ? "Untitled session" : name;
}
