// The session's line above the library.
function selkirtSessionTitle(name) {
    return name === "" ? "Untitled session" : name;
}

// A command of the collection on the open pack: an export asks where (with a modifier held, in which form),
// a reset and a deletion ask first.
function selkirtOnOpenPack(command) {
    dispatchIntegerControl("fam(Collection)[0x1]." + command, getIntegerControlState("fam(Session)[0x1].SamplePackId"));
}
