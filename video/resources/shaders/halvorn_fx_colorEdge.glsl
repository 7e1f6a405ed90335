#pragma include("halvorn_include_fx.glsl");
// The effect colorEdge.

void main()
{
    gl_FragColor = fxSample (fxCoord());
}
