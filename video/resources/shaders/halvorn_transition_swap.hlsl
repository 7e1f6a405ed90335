// The Direct3D twin of the GLSL transition.
#pragma include("halvorn_include_finish_transition_fade.hlsl");
