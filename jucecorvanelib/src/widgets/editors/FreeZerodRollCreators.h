#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/xml/XmlDocument.h"

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** Builds the free zerod roll's note grid, velocity lane and range strip
    from their elements: reads and checks what each needs at construction,
    binds the parameter roles and hands the node to the widget's own reader.
    The grid's checks throw CException and stop the build. */
class FreeZerodRollCreators
{
public:
    static constexpr int kCapacity = 1024;

    /** "freepianoroll". */
    static std::unique_ptr<DeclarativeUI::SmartComponent> CreateRoll(XmlNode& node, const std::string& name,
                                                                     DeclarativeUI::UIBuilder& builder);
    /** "freevelocityroll". */
    static std::unique_ptr<DeclarativeUI::SmartComponent> CreateVelocityRoll(XmlNode& node, const std::string& name,
                                                                             DeclarativeUI::UIBuilder& builder);
    /** "freepianoroll-rangedisplay"; every "nb-notes" builds the one capacity there is. */
    static std::unique_ptr<DeclarativeUI::SmartComponent> CreateRangeDisplay(XmlNode& node, const std::string& name,
                                                                             DeclarativeUI::UIBuilder& builder);
};

} // namespace Corvane::JuceCorvaneLib
