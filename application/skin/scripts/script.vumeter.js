// The level meters.
function selkirtMeterLevel(value) {
    return selkirtClamp(value, 0, 1);
}
