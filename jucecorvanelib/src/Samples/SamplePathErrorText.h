#pragma once

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** The text of a sample path result code: "Success" ... "Path to sample
    file is too long"; "" for another code. */
std::string GetSamplePathErrorText(std::int32_t code);

} // namespace Corvane::JuceCorvaneLib
