/*
 * Reads the attributes of a list separator, copies them from a template to its clones and works
 * out where a clone sits. Create builds the template; a clone from Clone then goes through
 * SetupFromTemplate, which ends in PlaceInList. The caller sets separatorIndex before that, since
 * the position is computed from it and nothing here assigns it.
 */
#include "jucecorvanelib/src/MultiColumnBrowser/MCBSeparator.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/log/CLog.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

MCBSeparator::MCBSeparator(const std::string& name, DeclarativeUI::SShared* context)
    : SmartComponent(name), mContext(context)
{
}

MCBSeparator::~MCBSeparator() = default;

std::unique_ptr<MCBSeparator> MCBSeparator::Create(XmlNode& node, const std::string& name,
                                                   DeclarativeUI::UIBuilder& builder)
{
    auto separator = std::make_unique<MCBSeparator>(name, &builder.GetContext());
    separator->ReadAttributes(&node, builder.GetContext().GetStyledNode(&node));
    return separator;
}

void MCBSeparator::ReadAttributes(const XmlNode* node, const XmlNode* styleNode)
{
    // Without a context the list stays empty, which is logged but does not stop the separator from
    // being built.
    if (mContext != nullptr)
        mListNames = mContext->GetListAttribute("list-names", node, styleNode, ";");
    if (mListNames.empty())
        CLOG("GUI", CLog::kDebug, "Mandatory attribute ", "list-names", " not found or is empty for component : ",
             getName().toStdString());
    static const XMLUtils::DoubleConstants none;
    mIsVertical = XMLUtils::GetBoolAttributeOr("is-vertical", node, styleNode, false,
                                               mContext != nullptr ? mContext->GetDoubleConstants() : none);
}

std::unique_ptr<MCBSeparator> MCBSeparator::Clone() const
{
    auto clone = std::make_unique<MCBSeparator>("tmp", mContext);
    clone->setSize(getWidth(), getHeight());
    clone->CopyAttributes(*this);
    clone->mIsVertical = mIsVertical;
    return clone;
}

void MCBSeparator::SetupFromTemplate(const MCBSeparator& separatorTemplate, std::int64_t index, int rowExtent,
                                     int itemWidth, std::int64_t count)
{
    // Set before PlaceInList, which reads both.
    mIsVertical = separatorTemplate.mIsVertical;
    lineGap = separatorTemplate.lineGap;
    CopyFrom(separatorTemplate);
    const std::string name = separatorTemplate.getName().toStdString();
    setName(index == -1 ? name : name + "_" + std::to_string(index));
    PlaceInList(separatorTemplate, rowExtent, itemWidth, count);
}

void MCBSeparator::PlaceInList(const MCBSeparator& separatorTemplate, int rowExtent, int itemWidth,
                               std::int64_t count)
{
    // The template's bounds are unscaled; a count of 0 or less leaves them, scaled, as the result.
    const float s = GetScale();
    const juce::Rectangle<int> t = separatorTemplate.getBounds();
    const float w = std::floor(static_cast<float>(t.getWidth()) * s);
    const float h = std::floor(static_cast<float>(t.getHeight()) * s);
    float x = std::floor(static_cast<float>(t.getX()) * s);
    float y = std::floor(static_cast<float>(t.getY()) * s);
    const std::uint64_t c = count < 0 ? 0 : static_cast<std::uint64_t>(count);
    const std::uint64_t n = separatorIndex;
    // With one item per line the template's y is dropped: for rows of 20 and a separator height of
    // 2, separator 1 lies at 2 * 20 + 1 * 2 = 42.
    if (c > 1)
    {
        // q is the grid line and r the place in it. With count 3, item width 100 and a template x
        // of 2, vertical separator 1 gets r = 2 and x = 204.
        const std::uint64_t q = (n + 1) / c;
        const std::uint64_t r = (n + 1) % c;
        if (mIsVertical)
        {
            // Inside the grid line the separator follows, not above the column.
            x = (x + static_cast<float>(itemWidth)) * static_cast<float>(r);
            y = static_cast<float>(q) * static_cast<float>(rowExtent + lineGap) + y;
        }
        else
            y = (y + static_cast<float>(rowExtent)) * static_cast<float>(q);
    }
    else if (c == 1)
        y = static_cast<float>(n + 1) * static_cast<float>(rowExtent) + static_cast<float>(n) * h;
    setBounds(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
    Repaint();
}

} // namespace Corvane::JuceCorvaneLib
