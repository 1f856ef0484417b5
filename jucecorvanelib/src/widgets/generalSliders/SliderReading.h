#pragma once

#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"

#include "basictools/mapping/ParamValueMapping.h"

#include <string>

/** Readers the general sliders and the joystick share: numbers written in
    the GUI files' decimal form whatever the process locale, whole-integer
    texts, and the "mapping" attributes. */
namespace Corvane::JuceCorvaneLib::SliderReading
{

/** The number at the start of the text in the classic locale; 0 when none.
    For the slider's own formatted values, never a GUI file's text. */
float ReadDecimal(const std::string& text);

/** A float attribute of the GUI file, read as every other one is: the whole
    text (constants expanded) as an expression, a bad one refusing the file.
    The attribute must be present. */
float ReadFloatAttribute(const NodeReader& reader, std::string_view name);

/** A non-empty text that starts with a digit, '-' or '+' and is an integer
    as a whole; its value in value. */
bool ReadWholeInteger(const std::string& text, int& value);

/** The frame count a strip's file name gives: the text after the last '_'
    of the path without its extension (the whole stem without one). */
bool FrameCountFromPath(const std::string& path, int& count);

/** "mapping", "mapping-min", "mapping-max": false when none is given; the
    name defaults to "linear" and a missing range end throws with the
    component's name. The mapping has automatic precisions. */
bool ReadMapping(const NodeReader& reader, const std::string& componentName, WrapperLib::ParamValueMapping& mapping);

/** An integer attribute read as ReadFloatAttribute reads it (truncated), or
    the default when the attribute is missing. */
int ReadDecimalInt(const NodeReader& reader, std::string_view name, int defaultValue);

} // namespace Corvane::JuceCorvaneLib::SliderReading
