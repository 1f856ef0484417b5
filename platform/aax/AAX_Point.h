#pragma once

/** A size or position in view coordinates (pixels). */
struct AAX_Point
{
    float vert = 0.0f;
    float horz = 0.0f;
};
