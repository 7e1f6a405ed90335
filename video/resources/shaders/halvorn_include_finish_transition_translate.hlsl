#pragma include("halvorn_include_transition_variables.hlsl");
// Routing and final stage of every transition.

float4 transition (float2 uv);

float4 main (float2 uv : TEXCOORD0) : COLOR
{
    return transition (uv);
}
