#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/xml/XmlDocument.h"

#include <memory>
#include <string>
#include <string_view>

namespace Corvane::JuceCorvaneLib
{
class IMidiConfigManager;
}

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class SShared;

/** The slider factory of the UI builder: resolves a slider element's view
    and type and creates the composition. */
namespace Sliders
{

/** The view elements other than "slider" and "softbar" that are sliders. */
bool IsSliderViewName(std::string_view elementName);

/** Creates the slider of a slider element ("slider" with an optional
    "view", or a view element) and records its names when the builder
    records used components. Throws CException for an unknown view or type
    and lets every reading error through. */
std::unique_ptr<SmartComponent> CreateSlider(IMidiConfigManager* midiConfigManager, XmlNode& element,
                                             const std::string& name, SShared& context);

} // namespace Sliders

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
