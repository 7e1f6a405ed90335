#pragma include("halvorn_include_fx.glsl");
// The effect swirl.

void main()
{
    gl_FragColor = fxSample (fxCoord());
}
