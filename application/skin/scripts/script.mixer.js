// The master strip.
var selkirtMaster = { label: "MASTER" };
