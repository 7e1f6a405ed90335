// The session's line above the library.
function selkirtSessionTitle(name) {
    return name === "" ? "Untitled session" : name;
}

// The open pack goes out as an archive: the collection asks where (with a modifier held, in which form).
function selkirtExportOpenPack() {
    dispatchIntegerControl("fam(Collection)[0x1].ExportPack", getIntegerControlState("fam(Session)[0x1].SamplePackId"));
}
