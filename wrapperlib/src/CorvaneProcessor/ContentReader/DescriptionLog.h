#pragma once

namespace Corvane::WrapperLib
{

/** The log category of the content description readers. */
inline constexpr const char* kDescriptionLog = "description";

} // namespace Corvane::WrapperLib
