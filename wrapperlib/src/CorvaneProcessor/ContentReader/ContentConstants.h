#pragma once

#include "basictools/xml/XmlDocument.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentParseContext.h"

#include <functional>

namespace Corvane::WrapperLib
{

/** Reads the first "constants" child of root into the context's tables:
    "double" (an expression, evaluated once), "string" (expanded over the
    string constants) and "xmlfile" (another file's constants). False after
    an unsupported child (logged); a broken rule throws CException. */
bool ParseConstants(const XmlNode& root, ContentParseContext& context);

/** Whether an "if" element holds: its "constant" attribute, expanded over
    the string constants and evaluated, truncated toward zero, must be 0 or 1
    (else CException "<if>: constant must evaluate to 0 or 1."). */
bool IfConditionHolds(const XmlNode& ifNode, ContentParseContext& context);

/** Runs onTrue(ifNode) when the condition holds. */
void ProcessIf(const XmlNode& ifNode, ContentParseContext& context, const std::function<void(const XmlNode&)>& onTrue);

} // namespace Corvane::WrapperLib
