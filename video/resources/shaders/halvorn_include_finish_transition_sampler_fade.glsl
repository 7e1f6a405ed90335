#pragma include("halvorn_include_sampler_transition_variables.glsl");
// The final stage of the sampler's transitions.

vec4 samplerTransition (vec2 uv);

void main()
{
    vec4 result = samplerTransition (gl_TexCoord[0].st);
    gl_FragColor = vec4 (result.rgb * alphaM, result.a * result.a);
}
