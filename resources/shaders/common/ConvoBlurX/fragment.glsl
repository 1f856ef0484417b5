#version 120
// One pass of a separable Gaussian blur, along x; the glow multiplier
// scales the blurred colour and alpha.
uniform sampler2D sourceTexture;
uniform float width;
uniform float sigma;
uniform float glowMultiplier;
varying vec2 texCoord;

void main()
{
    float s = max(sigma, 0.001);
    float radius = min(ceil(3.0 * s), 64.0);
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int i = -64; i <= 64; ++i)
    {
        float offset = float(i);
        if (abs(offset) > radius)
            continue;
        float weight = exp(-0.5 * offset * offset / (s * s));
        sum += texture2D(sourceTexture, texCoord + vec2(offset / width, 0.0)) * weight;
        total += weight;
    }
    gl_FragColor = gl_Color * (sum / total) * glowMultiplier;
}
