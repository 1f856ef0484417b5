#pragma once

#include "jucecorvanelib/src/Utils/BasicShared.h"
#include "jucecorvanelib/src/Utils/NodeConsumer.h"

#include "basictools/xml/XmlDocument.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** One copy of a legacy array (<array>, or an element with <replace> or
    <group> children): the alias values of the copy and the node whose
    children it repeats. */
struct AliasMap
{
    /** Alias name to value text, in ascending byte order of the names. */
    std::map<std::string, std::string> aliases;
    XmlNode* node = nullptr;

    /** Overwrites, in name order, the string constant of every alias with its
        value expanded (BasicShared::SetStringConstant): an alias must name a
        string constant the file declared. */
    void ApplyToStringConstants(BasicShared& context) const;
};

/** The copies of a legacy array element: its groups (the element itself,
    then its <group> children) in order, each giving one copy without
    <replace> children, else the series of copies of each <replace> child. */
std::vector<AliasMap> ReplaceNodeGetListOfAliasMap(XmlNode& element, BasicShared& context);

/** Builds a legacy array: for every copy the aliases are applied (and, with
    numericConstants, every alias value that reads whole as a number also
    becomes the alias's number constant), then the copy's children other than
    <replace> (only those named nameFilter when it is not empty) go to the
    consumer. The aliases keep the last copy's values afterwards. */
void ExpandArrayNode(XmlNode& element, BasicShared& context, std::string_view nameFilter,
                     const NodeConsumer& consumer, bool numericConstants);

} // namespace Corvane::JuceCorvaneLib
