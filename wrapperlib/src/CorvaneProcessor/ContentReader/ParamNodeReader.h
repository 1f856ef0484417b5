#pragma once

#include "basictools/xml/XmlDocument.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentParseContext.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Corvane::WrapperLib
{

struct ParamDescriptor;

/** What a container hands down to the parameters it holds. */
struct ParamNamingContext
{
    /** Full name of the enclosing block instance. */
    std::string mNamePrefix;
    std::string mDisplayPrefix;
    std::string mEngineNamePrefix;
    /** Join the prefix and a name with "_". */
    bool mUnderscore = true;
    /** Leave the name prefix off the engine parameter name. */
    bool mNoPrefix = false;
    std::string mParentGroup;
    std::string mGroup;
};

/** The settings of the section that holds the parameter. */
struct ParamSectionSettings
{
    bool mIsVstSection = true;
    std::string mMainProcessorName;
    bool mAllowAssignableInternalParam = false;
    bool mMidiAssignableByDefault = true;
};

/** The 81 attributes a "param" element may carry, in table order. */
inline constexpr std::size_t kParamAttributeCount = 81;
/** The row of an attribute name, or kParamAttributeCount for a name not in
    the table. */
std::size_t FindParamAttributeRow(std::string_view name);

/** Fills the descriptor from one "param" element: names, groups, engine
    routing, value kind and default, MIDI and mapping roles, host flags,
    storage and history behaviour. The first broken rule throws CException
    and leaves the descriptor half-filled. */
ParamDescriptor& ReadParamNode(ParamDescriptor& descriptor, const XmlNode& node, ContentParseContext& context,
                               const ParamSectionSettings& section, const ParamNamingContext& naming);

/** "<prefix>_<name>" (or without "_" when underscore is false); either part
    alone when the other is empty. */
std::string JoinNames(const std::string& prefix, const std::string& name, bool underscore);

} // namespace Corvane::WrapperLib
