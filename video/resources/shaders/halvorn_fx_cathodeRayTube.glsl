#pragma include("halvorn_include_fx.glsl");
// The effect cathodeRayTube.

void main()
{
    gl_FragColor = fxSample (fxCoord());
}
