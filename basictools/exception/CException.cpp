#include "basictools/exception/CException.h"

#include "basictools/path/PathTools.h"

namespace Corvane
{

CException::CException(std::string message, const std::string& location, int line)
    : mMessage(std::move(message))
{
    mText = mMessage + "(" + GetFileNameFromPath(location, "/\\") + ":" + std::to_string(line) + ")";
}

} // namespace Corvane
