/*
 * Paints a strip from private copies of a roll's notes and time range. SetAttributes keeps the
 * context that InitAfterAllGUILoaded later searches for the roll by name, so it must run first,
 * and the lookup has to wait until the components are registered. Once linked, NotesChanged and
 * RangeChanged replace the copies and request a repaint, and Draw works from those copies alone.
 */
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeZerodRollRangeDisplay.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

template <std::size_t N>
FreeZerodRollRangeDisplay<N>::FreeZerodRollRangeDisplay(const std::string& name, std::string rollName,
                                                        int trackMaxLength)
    : SmartComponent(name), mRollName(std::move(rollName)), mTrackMaxLength(trackMaxLength)
{
    // Every position on screen divides by the strip's width in beats.
    if (trackMaxLength <= 0)
        CORVANE_THROW("Track length should be strictly positive");
}

template <std::size_t N>
FreeZerodRollRangeDisplay<N>::~FreeZerodRollRangeDisplay()
{
    // Unlinking while the object is still whole keeps the roll from notifying a destroyed strip.
    this->Unlink();
}

template <std::size_t N>
void FreeZerodRollRangeDisplay<N>::SetAttributes(const XmlNode* node, const XmlNode* styleNode,
                                                 DeclarativeUI::SShared* context)
{
    SmartComponent::SetAttributes(node, styleNode, context);
    if (node == nullptr || context == nullptr)
        return;
    mContext = context;
    const auto& constants = context->GetDoubleConstants();
    const auto colour = [&](const char* attribute, juce::Colour& field) {
        // A missing attribute leaves the colour as it was, so the defaults in Settings hold.
        if (const XmlAttribute* found = XMLUtils::FindAttribute(attribute, node, styleNode))
            field = ZColour::GetColourFromAttribute(found, *context);
    };
    const auto number = [&](const char* attribute, float& field) {
        field = XMLUtils::GetAttribute<float>(attribute, node, styleNode, field, constants,
                                              std::numeric_limits<float>::max());
    };
    colour("range-color", settings.range);
    colour("selected-notes-color", settings.selectedNotes);
    colour("cursor-color", settings.cursor);
    number("range-height", settings.rangeHeight);
    number("selected-notes-height", settings.selectedNotesHeight);
    number("cursor-height", settings.cursorHeight);
    number("cursor-width", settings.cursorWidth);
}

template <std::size_t N>
void FreeZerodRollRangeDisplay<N>::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    if (mContext == nullptr)
        return;
    const auto found = mContext->components.find(mRollName);
    // An unknown name links to null, and so does a component of another type, including a roll
    // with a different N.
    this->Link(found == mContext->components.end() ? nullptr : dynamic_cast<FreeZerodRoll<N>*>(found->second));
}

template <std::size_t N>
void FreeZerodRollRangeDisplay<N>::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    Repaint();
}

template <std::size_t N>
void FreeZerodRollRangeDisplay<N>::NotesChanged(const FreeNoteList& list)
{
    mNotes = list;
    Repaint();
}

template <std::size_t N>
void FreeZerodRollRangeDisplay<N>::RangeChanged(float start, float end)
{
    mRange = {start, end};
    Repaint();
}

template <std::size_t N>
void FreeZerodRollRangeDisplay<N>::Draw(juce::Graphics& g)
{
    GetCurrentDrawable().DrawBackground(g);
    // Pixels per beat: 640 pixels over 32 beats gives 20.
    const float cw = static_cast<float>(getWidth()) / static_cast<float>(mTrackMaxLength);
    const float s = GetScale();
    const auto height = static_cast<float>(getHeight());
    if (mRange.start == mRange.end)
    {
        const float c = s * settings.cursorHeight;
        const float x0 = mRange.start * cw;
        // Half the cursor's width serves as both half the base and the depth of the triangle. At
        // scale 1 with the default sizes and a strip 30 high, the base lies at y = 10, from x0 - 5
        // to x0 + 5, and the tip at y = 15.
        const float h = s * settings.cursorWidth / 2.f;
        g.setColour(settings.cursor);
        g.fillRect(x0 - 1.5f * s, height - c, 3.f * s, c);
        juce::Path triangle;
        triangle.addTriangle(x0, height - c + h, x0 - h, height - c, x0 + h, height - c);
        g.fillPath(triangle);
    }
    else
    {
        // A reversed range starts from values no real bar has, 33 and -1 on a 32-beat track, so
        // only selected notes can define the bar; with none, low stays above high and nothing is
        // drawn. A range of 4 to 8 with a selected note from 7 to 10 becomes 4 to 10.
        float low = mRange.start < mRange.end ? mRange.start : static_cast<float>(mTrackMaxLength + 1);
        float high = mRange.start < mRange.end ? mRange.end : -1.f;
        for (const FreeNote& note : mNotes)
            if (note.IsSelected())
            {
                low = std::min(low, note.start);
                high = std::max(high, note.End());
            }
        if (low < high)
        {
            g.setColour(settings.range);
            g.fillRect(low * cw, 0.f, (high - low) * cw, s * settings.rangeHeight);
        }
    }
    // Drawn after the range bar so that the note bars lie on top of it.
    g.setColour(settings.selectedNotes);
    for (const FreeNote& note : mNotes)
        if (note.IsSelected())
            g.fillRect(note.start * cw, 0.f, note.length * cw, s * settings.selectedNotesHeight);
}

template class FreeZerodRollRangeDisplay<FreeNoteList::kCapacity>;

} // namespace Corvane::JuceCorvaneLib
