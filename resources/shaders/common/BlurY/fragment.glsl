#version 120
// One pass of a Gaussian blur along y; blurSize is the radius
// in pixels of the texture, bloom scales the result.
uniform sampler2D texture0;
uniform float height;
uniform float blurSize;
uniform float bloom;
varying vec2 texCoord;

void main()
{
    float radius = clamp(blurSize, 1.0, 64.0);
    float sigma = max(radius / 2.0, 0.5);
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int i = -64; i <= 64; ++i)
    {
        float offset = float(i);
        if (abs(offset) > radius)
            continue;
        float weight = exp(-0.5 * offset * offset / (sigma * sigma));
        sum += texture2D(texture0, texCoord + vec2(0.0, offset / max(height, 1.0))) * weight;
        total += weight;
    }
    gl_FragColor = (sum / total) * bloom;
}
