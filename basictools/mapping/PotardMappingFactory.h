#pragma once

#include "basictools/mapping/PotardMappingVariant.h"

#include <string>

namespace Corvane::MappingTools
{

/** The curve of a product-file kind number: 0 and 1 linear, 4 exponential
    with the order a (b unused), every other kind up to 16 linear. A kind
    above 16 throws CException "Potard Mapping not found.". */
PotardMappingVariant CreatePotardMapping(unsigned kind, float a, float b);

/** The curve a text names, with its default parameters: "linear", "reverse",
    "Polynomial", "PotA" (exponent 2), "InvPolynomial", "Exponential",
    "BipolarExp", "BipolarPolynomial", "BipolarVariableCenterInvPow",
    "EnveloppeTime", "MixerTime", "VuMeter", "Harmonic", "PiecewiseLinear",
    "Inverse" (range 1..2 until the caller sets the range) and "StToFreq".
    Names are case-sensitive; any other text throws CException
    "Potard Mapping not found <text>". */
PotardMappingVariant CreatePotardMappingFromString(const std::string& description);

} // namespace Corvane::MappingTools
