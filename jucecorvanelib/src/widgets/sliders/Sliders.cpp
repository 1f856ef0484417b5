// Resolving a slider element's view and type and creating its composition.
#include "jucecorvanelib/src/widgets/sliders/Sliders.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/sliders/SliderComposer.h"
#include "jucecorvanelib/src/widgets/sliders/views/BarTextViews.h"
#include "jucecorvanelib/src/widgets/sliders/views/KnobViews.h"

#include "basictools/exception/CException.h"

#include <array>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Sliders
{

bool IsSliderViewName(std::string_view elementName)
{
    static constexpr std::array<std::string_view, 7> kViews{"softknob",  "softimageknob",   "slidingknob",
                                                            "imageslider", "textslider", "imagetextslider",
                                                            "curveslopeslider"};
    for (const std::string_view view : kViews)
        if (view == elementName)
            return true;
    return false;
}

namespace
{
/** The views the library ships, registered on the first slider made. */
void RegisterBuiltInViews()
{
    static const bool registered = [] {
        RegisterKnobViews();
        RegisterBarTextViews();
        return true;
    }();
    (void)registered;
}
} // namespace

std::unique_ptr<SmartComponent> CreateSlider(IMidiConfigManager* midiConfigManager, XmlNode& element,
                                             const std::string& name, SShared& context)
{
    RegisterBuiltInViews();
    const XmlNode* style = context.GetStyledNode(&element);
    // A generic "component" element names its widget in its "component" attribute.
    std::string elementName(XMLUtils::NameOf(element));
    if (elementName == "component")
        if (const XmlAttribute* attribute = XMLUtils::FindAttribute("component", &element, style))
            elementName = context.ExpandConstants(XMLUtils::ValueOf(*attribute));
    std::string view = elementName;
    if (elementName == "slider")
        if (const XmlAttribute* attribute = XMLUtils::FindAttribute("view", &element, style))
            view = context.ExpandConstants(XMLUtils::ValueOf(*attribute));
    std::string type;
    if (const XmlAttribute* attribute = XMLUtils::FindAttribute("type", &element, style))
        type = context.ExpandConstants(XMLUtils::ValueOf(*attribute));

    // "" and "slider" both name the plain view's row.
    const SliderTag* tag = SliderComposer::FindTag(type);
    if (type.empty() || type == "slider")
    {
        if (!SliderComposer::CanCreate(view, tag))
            CORVANE_THROW("ISlider: view unknown:'" + view + "'");
    }
    else if (tag == nullptr || !SliderComposer::CanCreate(view, tag))
        CORVANE_THROW("ISlider: slider unknown. view:'" + view + "', type='" + type + "'");
    std::unique_ptr<ISlider> slider = SliderComposer::Create(view, tag, midiConfigManager, element, name, context);
    if (context.dumpUsedNames)
    {
        context.usedNames.insert("ISlider");
        context.usedNames.insert(type.empty() ? view : type + "_" + view);
    }
    return slider;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Sliders
