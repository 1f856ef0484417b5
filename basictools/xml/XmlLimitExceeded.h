#pragma once

#include "basictools/exception/CException.h"

namespace Corvane
{

/** An XML document refused before it was parsed because it is larger or
    deeper than its reader allows. A CException, so that every reader's
    failure path catches it; callers that treat such outside input more
    strictly than a syntax error can tell it apart. */
class XmlLimitExceeded : public CException
{
public:
    using CException::CException;
};

} // namespace Corvane
