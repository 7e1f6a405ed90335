#pragma include("halvorn_include_finish_transition_fade.hlsl");
// The Direct3D twin of the GLSL transition.
