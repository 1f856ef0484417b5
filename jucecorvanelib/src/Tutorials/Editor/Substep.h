#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Corvane::JuceCorvaneLib::TutoEditor
{

/** One text of a tutorial step being edited: its text (the image path for
    an image) and its kind, an index of the tutorial text styles. */
struct Substep
{
    std::string text;
    std::int32_t kind = 0;
    /** The file's "hide" expression, written back as it was read. */
    std::optional<std::string> hide;
};

} // namespace Corvane::JuceCorvaneLib::TutoEditor
