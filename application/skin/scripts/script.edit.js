// The pad editor.
function selkirtEditTitle(name) {
    return name === "" ? "No pad" : name;
}

// A generator pad's shader inputs, as the pad declares them ("DeclareISFControls": a JSON array of
// {type, name, normalValue}). Input n is set through the pad's "VideoISFFloatControl" n or
// "VideoISFBoolControl" n, so row n shows the one its type takes; the pad has controls for the first four,
// and for numbers and flags only.
var selkirtShaderRows = 4;

function selkirtShaderInputsOf(declared) {
    try {
        var inputs = JSON.parse(String(declared));
        return Array.isArray(inputs) ? inputs : [];
    } catch (error) {
        return [];
    }
}

function selkirtShowShaderRow(n, input) {
    var type = input !== null && typeof input === "object" ? String(input.type) : "";
    if (type !== "float" && type !== "bool") {
        switchCase("editShader" + n, "none");
        return;
    }
    // A long name is cut to the label's width; its tooltip gives it whole.
    var name = typeof input.name === "string" ? input.name : "";
    var label = getComponent(type === "float" ? "editShaderFloatName" + n : "editShaderBoolName" + n);
    label.text = name.toUpperCase();
    label.tooltip = name;
    switchCase("editShader" + n, type);
}

function selkirtShaderInputsDeclared(address, declared) {
    var inputs = selkirtShaderInputsOf(declared);
    for (var n = 1; n <= selkirtShaderRows; ++n)
        selkirtShowShaderRow(n, n <= inputs.length ? inputs[n - 1] : null);
}

registerCommandHandler("fam(FocusedPad)[0x1].DeclareISFControls", "selkirtShaderInputsDeclared");
