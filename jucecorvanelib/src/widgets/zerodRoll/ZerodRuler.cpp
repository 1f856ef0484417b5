/*
 * Draws a vertical keyboard with one row per note and turns mouse drags on it into scroll and zoom
 * requests to a container. Attributes set the note range and the container's name; the pointer to
 * the container is looked up later, once the whole GUI exists, and drags do nothing until then.
 * Drawing and label layout share one rule: boundary i lies i row heights from the top and is the
 * bottom edge of note mLowestNote + mNotes - i. With lowest note 36 and 24 notes, boundary 12
 * belongs to note 48.
 */
#include "jucecorvanelib/src/widgets/zerodRoll/ZerodRuler.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"
#include "jucecorvanelib/src/widgets/zerodRoll/NoteGrid.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{

int Mod12(int note)
{
    // The % operator keeps the sign of a negative note, so 12 is added before the second modulo.
    // Note -1 gives -1, then 11, a valid pitch class index.
    return (note % 12 + 12) % 12;
}
/** Octave numbers floor, so notes below 0 stay in sequence. */
int Octave(int note)
{
    // Integer division truncates towards zero, so negative notes are shifted by 11 first: -1
    // becomes -12 / 12 - 2 = -3, one octave below note 0 at -2. Note 60 gives 5 - 2 = 3.
    return (note >= 0 ? note / 12 : (note - 11) / 12) - 2;
}
} // namespace

ZerodRuler::ZerodRuler(const std::string& name) : SmartComponent(name)
{
}

ZerodRuler::~ZerodRuler() = default;

std::unique_ptr<ZerodRuler> ZerodRuler::Create(XmlNode&, const std::string& name, DeclarativeUI::UIBuilder&)
{
    auto ruler = std::make_unique<ZerodRuler>(name);
    ruler->setMouseCursor(juce::MouseCursor::DraggingHandCursor);
    return ruler;
}

void ZerodRuler::SetAttributes(const XmlNode* node, const XmlNode* style, DeclarativeUI::SShared* context)
{
    // Returning here leaves mContext null, which also makes InitAfterAllGUILoaded skip the lookup,
    // so drags have no container to act on.
    if (node == nullptr || context == nullptr)
        return;
    mContext = context;
    const auto& constants = context->GetDoubleConstants();
    if (const XmlAttribute* found = XMLUtils::FindAttribute("zoomable-comp", node, style))
        mZoomableName = context->ExpandConstants(XMLUtils::ValueOf(*found));
    mLowestNote = XMLUtils::GetAttribute<int>("minimum-midi-note", node, style, 0, constants, INT_MAX);
    mNotes = XMLUtils::GetAttribute<int>("nb-notes", node, style, 128, constants, INT_MAX);
    mMaxZoom = XMLUtils::GetAttribute<float>("max-zoom", node, style, 4.0f, constants,
                                             std::numeric_limits<float>::max());
    if (const XmlAttribute* found = XMLUtils::FindAttribute("black-keys-color", node, style))
        blackKeys = ZColour::GetColourFromAttribute(found, *context);
    if (const XmlAttribute* found = XMLUtils::FindAttribute("white-keys-color", node, style))
        whiteKeys = ZColour::GetColourFromAttribute(found, *context);
}

void ZerodRuler::InitAfterAllGUILoaded()
{
    // The name is resolved here and not in SetAttributes because the container may be created
    // after the ruler.
    if (mContext != nullptr)
        mZoomable = mContext->GetRequiredComponentAs<ZoomableComponent>(mZoomableName, "", "");
}

void ZerodRuler::UpdateChildrenBounds()
{
    // Row heights and label positions are derived from the current height at paint time, so a new
    // size needs a repaint and no stored layout.
    SmartComponent::UpdateChildrenBounds();
    Repaint();
}

bool ZerodRuler::TryRegisterSlot(const std::string& name)
{
    if (name == "SetHoveredNote")
    {
        RegisterSlot<void(int)>(name, [this](int note) { SetHoveredNote(note); });
        return true;
    }
    return SmartComponent::TryRegisterSlot(name);
}

void ZerodRuler::SetHoveredNote(int note)
{
    // The note is stored without a range check. A negative value means no hovered note, which Draw
    // tests before it paints the name.
    mHoveredNote = note;
    Repaint();
}

void ZerodRuler::mouseDown(const juce::MouseEvent& e)
{
    // Screen coordinates keep the drag distance independent of any movement of the ruler itself.
    mLastDrag = e.getScreenPosition();
}

void ZerodRuler::mouseDrag(const juce::MouseEvent& e)
{
    const juce::Point<int> p = e.getScreenPosition();
    const int dy = p.y - mLastDrag.y;
    const int dx = mLastDrag.x - p.x;
    // Moving the reference point on each event makes dy and dx increments since the last event,
    // not totals since the press. It happens before the null check, so the reference stays current
    // even without a container.
    mLastDrag = p;
    if (mZoomable == nullptr)
        return;
    // The larger movement decides, and a tie scrolls. A drag of (2, 15) scrolls by 15, while (10,
    // 1) zooms.
    if (std::abs(dy) >= std::abs(dx))
    {
        mZoomable->ScrollBy(ZoomableComponent::kVertical, dy);
        return;
    }
    DeclarativeUI::SmartComponent* content = mZoomable->GetAttachedComponent();
    if (content == nullptr || content->getHeight() <= 0)
        return;
    const float limit = GetScale() * static_cast<float>(content->GetDeclaredBounds().getHeight()) * mMaxZoom;
    // dx is positive to the left, so 10 pixels to the right give 1 + 0.1 = 1.1. The first term
    // caps the result: with a limit of 500 and a current height of 220 the factor is at most about
    // 2.27.
    const float factor = std::min(limit / static_cast<float>(content->getHeight()), 1.0f - static_cast<float>(dx) * 0.01f);
    mZoomable->ZoomContent(ZoomableComponent::kVertical, factor, {e.x, e.y + content->getY()});
}

bool ZerodRuler::IsBlackKey(int note)
{
    const int c = Mod12(note);
    return c == 1 || c == 3 || c == 6 || c == 8 || c == 10;
}

std::string ZerodRuler::NameOf(int note)
{
    return std::string(kPitchClasses[static_cast<std::size_t>(Mod12(note))]) + std::to_string(Octave(note));
}

std::vector<ZerodRuler::Label> ZerodRuler::CLabels() const
{
    std::vector<Label> labels;
    if (mNotes <= 0)
        return labels;
    const float rowHeight = static_cast<float>(getHeight()) / static_cast<float>(mNotes);
    // Both ends are included, so n rows give n + 1 boundaries. Boundary 0 may be a C that has no
    // key here: for notes 36 to 59 it is 60, labelled C3 at y 0.
    for (int i = 0; i <= mNotes; ++i)
    {
        const int e = mLowestNote + mNotes - i;
        if (Mod12(e) == 0)
            labels.push_back({NameOf(e), static_cast<int>(static_cast<float>(i) * rowHeight + 0.5f)});
    }
    return labels;
}

juce::Rectangle<int> ZerodRuler::TextBox(const std::string& text, int y) const
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(GetTextDrawable().GetFont(), text, 0.0f, 0.0f);
    const juce::Rectangle<float> bounds = glyphs.getBoundingBox(0, -1, true);
    const int gw = juce::roundToInt(bounds.getWidth());
    const int gh = juce::roundToInt(bounds.getHeight());
    // The box ends one pixel above the line at y. For y 120 and a text height of 10 it spans 109
    // up to 119.
    return {0, y - gh - 1, gw, gh};
}

void ZerodRuler::Draw(juce::Graphics& g)
{
    if (mNotes <= 0)
        return;
    const int w = getWidth();
    const float rowHeight = static_cast<float>(getHeight()) / static_cast<float>(mNotes);
    const float half = static_cast<float>(w) / 2.0f;
    for (int i = 0; i < mNotes; ++i)
    {
        g.setColour(IsBlackKey(NoteOfRow(i)) ? blackKeys : whiteKeys);
        g.fillRect(juce::Rectangle<float>(half, static_cast<float>(i) * rowHeight, static_cast<float>(w) - half, rowHeight));
    }

    const juce::Font font = GetTextDrawable().GetFont();
    const juce::Colour text = GetTextDrawable().GetInheritedTextColour();
    const juce::Colour stroke = GetBorder().GetInheritedColour();
    g.setFont(font);
    juce::Rectangle<int> hoveredBox;
    // The hovered note comes first because its text box decides below which C labels have to give
    // way.
    if (mHoveredNote >= 0)
    {
        const int y = static_cast<int>(static_cast<float>(mLowestNote + mNotes - mHoveredNote) * rowHeight + 0.5f);
        const std::string name = NameOf(mHoveredNote);
        hoveredBox = TextBox(name, y);
        // The cast selects the 0 to 255 overload of withAlpha; the float overload takes 0 to 1.
        g.setColour(text.withAlpha(static_cast<std::uint8_t>(204)));
        g.drawText(name, juce::Rectangle<int>(0, hoveredBox.getY(), w / 2, hoveredBox.getHeight() + 1),
                   juce::Justification::centredBottom, true);
        g.setColour(stroke);
        g.fillRect(0, y, w, 1);
    }

    for (int i = 0; i <= mNotes; ++i)
    {
        const int y = static_cast<int>(static_cast<float>(i) * rowHeight + 0.5f);
        const int e = mLowestNote + mNotes - i;
        // Pitch class 5 is F, whose lower edge meets E with no black key between them, so a line
        // across the key half separates the two white keys.
        if (Mod12(e) == 5)
        {
            g.setColour(stroke);
            g.fillRect(w / 2, y, w - w / 2, 1);
        }
        else if (Mod12(e) == 0)
        {
            const std::string name = NameOf(e);
            const juce::Rectangle<int> box = TextBox(name, y);
            // A C label that would overlap the hovered name is left out and keeps its line on the
            // key half. This also covers a hovered C, whose own label would land on the same spot.
            if (mHoveredNote >= 0 && box.intersects(hoveredBox))
            {
                g.setColour(stroke);
                g.fillRect(w / 2, y, w - w / 2, 1);
                continue;
            }
            g.setColour(text);
            g.drawText(name, juce::Rectangle<int>(0, box.getY(), w / 2, box.getHeight() + 1),
                       juce::Justification::centredBottom, true);
            g.setColour(stroke);
            g.fillRect(0, y, w, 1);
        }
    }
}

} // namespace Corvane::JuceCorvaneLib
