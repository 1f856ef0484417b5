/*
 * Turns the min/max columns of up to two channels into closed outlines and hands them to the draw
 * list as stencil-filled shapes. Create finds the sample memory and listen slot from the XML node;
 * BuildShapes then stores one outline per channel, and DrawShapes only reads those, so it shows
 * whatever the last build left.
 */
#include "jucecorvanelib/src/widgets/samples/SampleViewer.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

MultiSampleMemory* SampleViewer::FindMemory(XmlNode& node, DeclarativeUI::UIBuilder& builder)
{
    return dynamic_cast<MultiSampleMemory*>(builder.FindSampleMemory(node));
}

std::unique_ptr<SampleViewer> SampleViewer::Create(XmlNode& node, const std::string& name,
                                                   DeclarativeUI::UIBuilder& builder)
{
    MultiSampleMemory* memory = FindMemory(node, builder);
    const std::int64_t slot = MultiSampleMemory::ReadListenSlot(node, builder.GetContext());
    return std::make_unique<SampleViewer>(name, memory, slot);
}

void SampleViewer::GetMargins(float, float height, float& marginX, float& marginY) const
{
    marginX = 0.0f;
    marginY = height * 0.05f;
}

void SampleViewer::BuildShapes(const Columns& columns, std::uint64_t)
{
    const float half = GetDrawHeight() / 2.0f;
    const float mid = static_cast<float>(getHeight()) / 2.0f;
    const float s = GetScale();
    for (std::size_t c = 0; c < 2; ++c)
    {
        auto& outline = mOutline[c];
        outline.clear();
        const auto& column = columns[c];
        const std::size_t k = column.size();
        if (k == 0)
            continue;
        // The first half of the outline runs left to right along the max values and the second
        // half runs back along the min values, which closes the shape. With k = 3, column 0 fills
        // entries 0 and 5.
        outline.resize(2 * k);
        for (std::size_t i = 0; i < k; ++i)
        {
            const float x = GetMarginX() + column[i].x;
            const float upper = half * column[i].max + mid;
            outline[i] = {x, upper};
            // Keeps silence visible: with mid 105, scale 1 and max = min = 0, the edges lie at 105
            // and 101.
            outline[2 * k - 1 - i] = {x, std::min(half * column[i].min + mid, upper - 4.0f * s)};
        }
    }
}

void SampleViewer::DrawShapes(GLDrawList& list) const
{
    // An empty first channel suppresses the whole drawing, whatever the second holds.
    if (mOutline[0].empty())
        return;
    for (const auto& outline : mOutline)
    {
        if (outline.empty())
            continue;
        GLPrimitive fill = MakePrimitive(GLPrimitive::kStencilFan);
        fill.shape = outline;
        fill.cover = {0.0f, 0.0f, static_cast<float>(getWidth()), static_cast<float>(getHeight())};
        fill.coverColour = GetCurveColour();
        list.primitives.push_back(std::move(fill));
    }
}

} // namespace Corvane::JuceCorvaneLib
