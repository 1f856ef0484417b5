#pragma once

#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/log/CLog.h"

#include <climits>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** The drag precisions of the point editors: a drag moves a point by the
    pointer's movement divided by −precision, so −1 follows the pointer and
    −5 is five times finer. */
struct PointDragSettings
{
    int precision = -1;
    int fineTunePrecision = -5;

    /** "mouse-precision" and "mouse-precision-finetune" as integers over the
        number constants; 0 would divide the drag by zero, so it keeps the
        default with a warning. */
    static PointDragSettings Read(const XmlNode& node, const XmlNode* style, const std::string& name,
                                  const XMLUtils::DoubleConstants& constants)
    {
        PointDragSettings settings;
        const auto read = [&](const char* attribute, int& field) {
            const XmlAttribute* found = XMLUtils::FindAttribute(attribute, &node, style);
            if (found == nullptr)
                return;
            const int value = XMLUtils::ReadAttributeInRange<int>(*found, constants, INT_MIN, INT_MAX);
            if (value == 0)
                CLOG("gui", CLog::kWarning, name, ": ", attribute, " 0 is no precision, ", field, " is used");
            else
                field = value;
        };
        read("mouse-precision", settings.precision);
        read("mouse-precision-finetune", settings.fineTunePrecision);
        return settings;
    }
};

} // namespace Corvane::JuceCorvaneLib
