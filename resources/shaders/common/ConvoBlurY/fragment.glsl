#version 120
// The first pass of a separable Gaussian blur, along y. The glow multiplier
// is applied once, by the pass along x.
uniform sampler2D sourceTexture;
uniform float height;
uniform float sigma;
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
        sum += texture2D(sourceTexture, texCoord + vec2(0.0, offset / height)) * weight;
        total += weight;
    }
    gl_FragColor = gl_Color * (sum / total);
}
