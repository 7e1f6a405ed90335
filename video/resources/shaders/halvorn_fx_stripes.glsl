#pragma include("halvorn_include_fx.glsl");
// Adds the picture at each tile's centre, tiles breathing with the bar clock.

uniform float barClock;

void main()
{
    vec2 c = fxCoord();
    vec2 tiles = vec2 (64.0 * intensity, 48.0 * parameter);
    // A count of 0 becomes 1 when the other is not 0; both 0 count as 1 each (no tiles of size 1/0).
    if (tiles.x == 0.0)
        tiles.x = 1.0;
    if (tiles.y == 0.0)
        tiles.y = 1.0;
    float wave = sin (6.283185307 * barClock);
    tiles *= vec2 (1.0 + wave * intensity, 1.0 + wave * parameter);
    tiles = max (abs (tiles), vec2 (0.0001));
    gl_FragColor = fxSample (c) + fxSample ((floor (c * tiles) + 0.5) / tiles);
}
