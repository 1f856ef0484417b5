#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** Bank names for which no bank menu opens: the factory banks of the
    product and of the preset player. */
bool IsReservedBankName(const std::string& bank);

/** The centred square of side min(width, height); a null image when the
    image is not valid or has no area. */
juce::Image CutCentredSquare(const juce::Image& image);

/** Replaces the bank image file with the image as PNG, written atomically
    (a failed write keeps the old file); without an image the file is
    deleted. False with the reason when the file could not be written or
    deleted. */
bool StoreBankImage(const std::string& path, const juce::Image& image, std::string& error);

} // namespace Corvane::JuceCorvaneLib
