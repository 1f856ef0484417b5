#include "jucecorvanelib/src/PresetBrowser/PresetBrowserResultListHeader.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/scrolling/ResultList.h"

#include <limits>

namespace Corvane::JuceCorvaneLib
{

std::unique_ptr<PresetBrowserResultListHeader> PresetBrowserResultListHeader::Create(XmlNode& node,
                                                                                     const std::string& name,
                                                                                     DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    auto header =
        std::make_unique<PresetBrowserResultListHeader>(name, ResultList::GetResultListAttribute(node, builder, name));
    const XmlNode* style = context.GetStyledNode(&node);
    header->SetColumns(XMLUtils::GetBoolAttributeOr("display-only-two-columns", &node, style, false,
                                                    context.GetDoubleConstants()));
    header->SetFeaturedIconOffset(XMLUtils::GetAttribute<int>("featured-icon-middle-offset-x", &node, style,
                                                              kDefaultFeaturedOffset, context.GetDoubleConstants(),
                                                              std::numeric_limits<int>::max()));
    return header;
}

} // namespace Corvane::JuceCorvaneLib
