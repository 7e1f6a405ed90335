#pragma include("halvorn_include_fx.glsl");
// The effect identity.

void main()
{
    gl_FragColor = fxSample (fxCoord());
}
