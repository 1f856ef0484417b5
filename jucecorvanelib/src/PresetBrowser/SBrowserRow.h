#pragma once

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** One row of the preset result list, in display order. */
struct SBrowserRow
{
    std::string text0; // name
    std::string text1; // type label
    std::string text2; // designer, bank or instrument, as the browser view chooses
    bool partsFlag = false;
    bool liked = false;
    bool featured = false;

    std::string GetCellText(int column) const { return column == 0 ? text0 : column == 1 ? text1 : text2; }
};

} // namespace Corvane::JuceCorvaneLib
