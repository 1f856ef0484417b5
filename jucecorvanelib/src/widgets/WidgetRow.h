#pragma once

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** A widget factory row over a creator that takes the node, the name and
    the builder and lets the builder build the element's children. */
template <typename Create>
DeclarativeUI::WidgetCreator WidgetRow(Create create)
{
    return [create](XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder, bool&) {
        return std::unique_ptr<DeclarativeUI::SmartComponent>(create(node, name, builder));
    };
}

} // namespace Corvane::JuceCorvaneLib
