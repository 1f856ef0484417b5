#pragma once

#include <ctime>
#include <string>

namespace Corvane::JuceCorvaneLib::TutoEditor
{

/** "<day>-<English month>_<hh>-<mm>-<ss>" ("16-December_12-05-09"), the
    same in every locale: it names backup and export folders. */
std::string GetTimeStamp(const std::tm& time);
/** The stamp of the local time now. */
std::string GetTimeStamp();

} // namespace Corvane::JuceCorvaneLib::TutoEditor
