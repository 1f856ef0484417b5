#pragma once

#include "basictools/xml/XmlDocument.h"

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}
class Button;

/** Creates a "button" or "icon-button" element's button with its toggle,
    icon and switch settings. Throws CException; nothing is kept then. */
std::unique_ptr<Button> CreateButton(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder);

} // namespace Corvane::JuceCorvaneLib
