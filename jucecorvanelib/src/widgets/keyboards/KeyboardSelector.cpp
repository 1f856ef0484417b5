/*
 * Shows a strip of piano keys with an active zone, optional fade points and a root marker, and
 * lets the mouse either edit those or play notes. A press is classified by ComputeState, turned
 * into a note by NoteAt and written by EditZone to a parameter controller; UpdateViewFromModel
 * then reads the parameters back into the note fields that drawing and hit testing use. Fade
 * parameters hold distances from the zone's ends, while the fields hold absolute notes. Painting
 * and mouse handling share the key rectangles, so UpdateChildrenBounds must have run before
 * either.
 */
#include "jucecorvanelib/src/widgets/keyboards/KeyboardSelector.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/graphics/HexColour.h"
#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"
#include "jucecorvanelib/src/widgets/keyboards/IKeyboard.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// A name's position here serves as its Role index, so the order must stay that of the roles.
const std::vector<std::string> kRoleNames{"FirstNote", "LastNote", "RootNote", "LowFading", "HighFading", "NotePressed"};

bool IsBlackKey(int note)
{
    return IKeyboard::IsBlackNote(note);
}

/** Distance, in white-key widths, from a key to the centre of the next black key. */
float BlackStep(int fromNote)
{
    // The steps between black keys add up to a whole octave: 1.1 + 1.85 + 1.1 + 1.1 + 1.85 = 7
    // white keys from one C sharp to the next, so positions do not drift. The white-key entries
    // matter when the range starts on a white key.
    static constexpr float kSteps[12] = {0.95f, 1.1f, 1.05f, 1.85f, 1.9f, 0.9f, 1.1f, 1.0f, 1.1f, 1.1f, 1.85f, 1.95f};
    return kSteps[((fromNote % 12) + 12) % 12];
}

juce::Rectangle<int> Container(float x, float y, float w, float h)
{
    return juce::Rectangle<float>(x, y, w, h).getSmallestIntegerContainer();
}
} // namespace

KeyboardSelector::KeyboardSelector(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                   DeclarativeUI::ParamListInfo info, const KeyboardSelectorAttributes& attributes)
    : SmartComponent(name),
      IViewControlledWithParamList(generator, this, info.AddExpectedNames(kRoleNames)),
      mAttributes(attributes)
{
    RegisterSignal("ActiveZoneDragged", &mActiveZoneDragged);
    RegisterSignal("RootNoteDragged", &mRootNoteDragged);
    RegisterSlot<void(int, int)>("SetActiveZone", [this](int low, int high) { SetActiveZone(low, high); });
    RegisterSlot<void(int)>("SetActiveNote", [this](int note) { SetActiveNote(note); });
    RegisterSlot<void(const std::string&)>("SetBlackActiveColor",
                                           [this](const std::string& text) { SetBlackActiveColor(text); });
    RegisterSlot<void(const std::string&)>("SetWhiteActiveColor",
                                           [this](const std::string& text) { SetWhiteActiveColor(text); });
    RegisterSlot<void(const std::string&)>("SetAllPressedColor",
                                           [this](const std::string& text) { SetAllPressedColor(text); });
    for (int note = mAttributes.firstKey; note <= mAttributes.LastKey(); ++note)
        mWhiteKeyCount += IsBlackKey(note) ? 0 : 1;

    if (mAttributes.realKeyboard && !HasRole(kNotePressed))
        CORVANE_THROW(name + ": Can't be real kbd if no note linked");
    if (HasRole(kLowFading) != HasRole(kHighFading))
        CORVANE_THROW(name + ": You need to provide both 2 fading parameters or none");
    if (HasRole(kLowFading))
        mFadingRatio = 0.2f;
    if (HasRole(kNotePressed))
    {
        // The further note parameters are reached at kNotePressed + k, which works only with
        // nothing after NotePressed.
        if (info.names.empty() || info.names.back() != kRoleNames[kNotePressed])
            CORVANE_THROW(name + ": NotePressed must be the last parameter.");
        // One id per key, consecutive from the linked one: id 40 with three keys adds 41 and 42.
        // UpdateViewFromModel relies on the same run of ids to turn an id back into a key.
        std::vector<int> extra;
        for (int k = 1; k < mAttributes.nbKeys; ++k)
            extra.push_back(ids[kNotePressed] + k);
        if (!extra.empty())
            Init(extra);
    }

    // The stored state is shown as it is; only edits write.
    if (HasRole(kFirstNote))
        mZoneFirst = static_cast<std::uint8_t>(NoteOf(kFirstNote));
    if (HasRole(kLastNote))
        mZoneLast = static_cast<std::uint8_t>(NoteOf(kLastNote));
    if (HasRole(kRootNote))
        mRootNote = static_cast<std::uint8_t>(NoteOf(kRootNote));
    if (HasRole(kLowFading))
    {
        // Turns the stored distances into notes, so the zone ends must be set first: zone 36 to 84
        // with distances 6 and 10 gives 42 and 74.
        mLowFading = static_cast<std::uint8_t>(std::min(127, mZoneFirst + NoteOf(kLowFading)));
        mHighFading = static_cast<std::uint8_t>(std::max(0, mZoneLast - NoteOf(kHighFading)));
    }
    if (HasRole(kNotePressed))
        for (int k = 0; k < mAttributes.nbKeys; ++k)
            mPressed.set(static_cast<std::size_t>(mAttributes.firstKey + k),
                         GetParameterControllerAt(static_cast<std::size_t>(kNotePressed + k)).GetValue() > 0.0f);
}

std::unique_ptr<KeyboardSelector> KeyboardSelector::Create(XmlNode& node, const std::string& name,
                                                           DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    DeclarativeUI::ParamListInfo info(DeclarativeUI::ParametersAttributes(node, name, context, "param"));
    const KeyboardSelectorAttributes attributes = KeyboardSelectorAttributes::Read(NodeReader::For(node, context), name);
    auto selector = std::make_unique<KeyboardSelector>(name, &builder, std::move(info), attributes);
    if (selector->HasRole(kFirstNote) != selector->HasRole(kLastNote))
        CORVANE_THROW(name +
                      ": KeyboardSelector require both FirstNote and LastNote parameters, or none of them.");
    selector->InitMidiAssignables(builder.GetMidiConfigManager(), selector.get());
    return selector;
}

int KeyboardSelector::NoteOf(Role role) const
{
    const float value = GetParameterControllerAt(static_cast<std::size_t>(role)).GetValue();
    // Converting NaN or infinity to int is undefined, so such values count as note 0.
    if (!std::isfinite(value))
        return 0;
    // Notes are written as note / 127 but read with × 128 and truncation, which lands just above
    // the whole number: 60 / 127 × 128 = 60.47 gives 60. The top value 1.0 gives 128, and the
    // clamp brings it to 127.
    return std::clamp(static_cast<int>(value * 128.0f), 0, 127);
}

void KeyboardSelector::WriteRole(Role role, float value, bool notify)
{
    if (HasRole(role))
        GetParameterControllerAt(static_cast<std::size_t>(role)).OnGuiValueChanged(value, notify);
}

bool KeyboardSelector::WriteNoteIfChanged(Role role, int note)
{
    if (!HasRole(role))
        return false;
    const float value = static_cast<float>(note) / 127.0f;
    IParameterController& controller = GetParameterControllerAt(static_cast<std::size_t>(role));
    // The raw values are compared, not the notes: a stored 0.475 reads as note 60 but differs from
    // 60 / 127, so writing 60 still goes through.
    if (controller.GetValue() == value)
        return false;
    controller.OnGuiValueChanged(value, true);
    // The view follows its own write whether or not the host echoes it.
    UpdateViewFromModel(ids[role]);
    return true;
}

void KeyboardSelector::WritePressed(int note, float value)
{
    const int k = note - mAttributes.firstKey;
    if (!HasRole(kNotePressed) || k < 0 || k >= mAttributes.nbKeys)
        return;
    GetParameterControllerAt(static_cast<std::size_t>(kNotePressed + k)).OnGuiValueChanged(value, true);
}

void KeyboardSelector::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    // mouseUp sends the same inverted pair. A SetActiveZone slot that receives it stores 127 and
    // 0, a zone that holds no key.
    mActiveZoneDragged(127, 0);
}

void KeyboardSelector::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    // The marker is placed from the key rectangles, so they have to be fresh first.
    ComputeKeyRects();
    ComputeRootMarkerRect();
    repaint();
}

void KeyboardSelector::UpdateViewFromModel(int paramId)
{
    // Stops an update from re-entering itself when its own write is reported back for the same id.
    // Other ids pass, which the nested calls below need.
    if (paramId < 0 || paramId == mUpdateInProgress)
        return;
    // Nested updates overwrite the marker, so the previous id is kept and put back at the end.
    const int outer = mUpdateInProgress;
    mUpdateInProgress = paramId;
    // Absent parameters get limits that do not constrain: 0 below and 128 above. A nested call
    // reads its own fresh values.
    const int F = HasRole(kFirstNote) ? NoteOf(kFirstNote) : 0;
    const int L = HasRole(kLastNote) ? NoteOf(kLastNote) : 128;
    const int LF = HasRole(kLowFading) ? F + NoteOf(kLowFading) : 0;
    const int HF = HasRole(kHighFading) ? L - NoteOf(kHighFading) : 128;

    if (paramId == ids[kFirstNote])
    {
        mZoneFirst = static_cast<std::uint8_t>(F);
        if (L < F)
        {
            // Pulls the last note along: with the first moved to 70 and the last at 60, both
            // become 70. Copying the raw value avoids a rounding difference between the two.
            WriteRole(kLastNote, GetParameterControllerAt(kFirstNote).GetValue(), true);
            mZoneLast = static_cast<std::uint8_t>(F);
        }
        // Fade points are distances from the zone ends, so they move with them. The fade beside
        // the moved end goes first and is therefore the one shortened when both meet: with zone 36
        // to 84 and distances 20 and 10, moving the first note to 60 puts the low fade at 80, past
        // the high one at 74, so its distance is cut to 14.
        UpdateViewFromModel(ids[kLowFading]);
        UpdateViewFromModel(ids[kHighFading]);
    }
    else if (paramId == ids[kLastNote])
    {
        mZoneLast = static_cast<std::uint8_t>(std::min(L, 127));
        if (L < F)
        {
            WriteRole(kFirstNote, GetParameterControllerAt(kLastNote).GetValue(), true);
            mZoneFirst = static_cast<std::uint8_t>(L);
        }
        // The high fade sits beside the end moved here, so it goes first this time.
        UpdateViewFromModel(ids[kHighFading]);
        UpdateViewFromModel(ids[kLowFading]);
    }
    else if (paramId == ids[kRootNote])
    {
        mRootNote = static_cast<std::uint8_t>(NoteOf(kRootNote));
        ComputeRootMarkerRect();
    }
    else if (paramId == ids[kLowFading])
    {
        int low = LF;
        if (HF < low)
        {
            low = HF;
            WriteRole(kLowFading, static_cast<float>(HF - F) / 127.0f, false);
        }
        // Reached when even the high fade point lies below the zone's start; the low fade then
        // shrinks to nothing.
        if (low < F)
        {
            low = mZoneFirst;
            WriteRole(kLowFading, 0.0f, false);
        }
        mLowFading = static_cast<std::uint8_t>(std::clamp(low, 0, 127));
    }
    else if (paramId == ids[kHighFading])
    {
        int high = HF;
        if (high < LF)
        {
            high = LF;
            WriteRole(kHighFading, static_cast<float>(L - LF) / 127.0f, false);
        }
        if (L < high)
        {
            high = mZoneLast;
            WriteRole(kHighFading, 0.0f, false);
        }
        mHighFading = static_cast<std::uint8_t>(std::clamp(high, 0, 127));
    }
    else if (HasRole(kNotePressed) && paramId >= ids[kNotePressed] &&
             paramId < ids[kNotePressed] + mAttributes.nbKeys)
    {
        const int k = paramId - ids[kNotePressed];
        const float value = GetParameterControllerAt(static_cast<std::size_t>(kNotePressed + k)).GetValue();
        mPressed.set(static_cast<std::size_t>(mAttributes.firstKey + k), value > 0.0f);
    }
    mUpdateInProgress = outer;
    repaint();
}

// -- Slots ---------------------------------------------------------------------------------------

void KeyboardSelector::SetActiveZone(int low, int high)
{
    // Conversion to a byte wraps, so -1 arrives as 255. Values from 128 to 255 become 127 for the
    // low end and 0 for the high end, which is how 255 for both yields an empty, inverted zone.
    const auto lowByte = static_cast<std::uint8_t>(low);
    const auto highByte = static_cast<std::uint8_t>(high);
    mZoneFirst = lowByte > 127 ? 127 : lowByte;
    mZoneLast = highByte > 127 ? 0 : highByte;
    WriteRole(kFirstNote, static_cast<float>(mZoneFirst) / 127.0f, true);
    WriteRole(kLastNote, static_cast<float>(mZoneLast) / 127.0f, true);
    repaint();
}

void KeyboardSelector::SetActiveNote(int note)
{
    SetActiveZone(note, note);
}

void KeyboardSelector::SetBlackActiveColor(const std::string& text)
{
    mAttributes.blackActive = ColourFromHexString(text);
    repaint();
}

void KeyboardSelector::SetWhiteActiveColor(const std::string& text)
{
    mAttributes.whiteActive = ColourFromHexString(text);
    repaint();
}

void KeyboardSelector::SetAllPressedColor(const std::string& text)
{
    const juce::Colour colour = ColourFromHexString(text);
    mAttributes.whitePressedInactive = mAttributes.whitePressedActive = colour;
    mAttributes.blackPressedInactive = mAttributes.blackPressedActive = colour;
    repaint();
}

// -- Geometry ------------------------------------------------------------------------------------

void KeyboardSelector::ComputeKeyRects()
{
    // Rectangles are relative to the top of the key area, not of the component: Draw shifts them
    // down by the fading strip, whose share of the height is taken off here.
    const float width = static_cast<float>(getWidth());
    const float h = (1.0f - mFadingRatio) * static_cast<float>(getHeight());
    const int first = mAttributes.firstKey;
    const int last = mAttributes.LastKey();
    if (mAttributes.constantSpacedNotes)
    {
        const float step = width / static_cast<float>(mAttributes.nbKeys);
        for (int n = first; n <= last; ++n)
            mKeyRects[static_cast<std::size_t>(n)] = Container(static_cast<float>(n - first) * step, 0.0f, step, h);
        return;
    }
    const float a = width / static_cast<float>(std::max(mWhiteKeyCount, 1));
    int whiteIndex = 0;
    int e = 0;
    const juce::Rectangle<int>* previous = nullptr;
    for (int n = first; n <= last; ++n)
    {
        if (IsBlackKey(n))
            continue;
        juce::Rectangle<int> r = Container(static_cast<float>(whiteIndex) * a, 0.0f, a - 1.0f, h);
        // The first white key starts at x = 0, so e is 0, and a later key that rounding separates
        // from its neighbour is stretched left to touch it: with a = 10, spans 0 to 9 and 10 to 19
        // become 0 to 9 and 9 to 19.
        if (previous == nullptr)
            e = r.getX();
        else if (e != 1 && r.getX() - previous->getRight() > e)
            r.setLeft(previous->getRight() + e);
        auto& slot = mKeyRects[static_cast<std::size_t>(n)];
        slot = r;
        previous = &slot;
        ++whiteIndex;
    }
    const float w = static_cast<float>(static_cast<int>(a * mAttributes.blackWidth));
    const float blackH = h * mAttributes.blackHeight;
    // Starts at the left edge of the first key. From C with a = 20 the centres fall at 19 for C
    // sharp, 19 + 22 = 41 for D sharp and 41 + 37 = 78 for F sharp.
    float centre = 0.0f;
    int from = first;
    for (int n = first + 1; n <= last; ++n)
    {
        if (!IsBlackKey(n))
            continue;
        // The step depends on the key it starts from: the first key, then
        // each black key in turn.
        centre += BlackStep(from) * a;
        from = n;
        mKeyRects[static_cast<std::size_t>(n)] = Container(centre - 0.5f * w, 0.0f, w, blackH);
    }
}

void KeyboardSelector::ComputeRootMarkerRect()
{
    mRootMarkerRect = {};
    if (!HasRole(kRootNote) || mRootNote < mAttributes.firstKey || mRootNote > mAttributes.LastKey())
        return;
    const float f = mFadingRatio;
    const float o = (1.0f - f) * static_cast<float>(getHeight());
    const float bh = mAttributes.blackHeight;
    const float w = static_cast<float>(getWidth()) / static_cast<float>(std::max(mWhiteKeyCount, 1)) * 0.7f;
    const float r = 0.15f * o;
    const juce::Rectangle<int> key = GetKeyRect(mRootNote);
    float centre = static_cast<float>(key.getX()) + static_cast<float>(key.getWidth()) / 2.0f;
    float y = 0.0f;
    if (bh > 0.5f)
    {
        // Without a fading strip this centres the marker along the black keys' length: o = 100 and
        // bh = 0.6 give r = 15 and y = 22.5.
        y = (f * o + bh * o - r) / 2.0f;
        if (!IsBlackKey(mRootNote))
        {
            // Below the black keys' ends: centred in the white key's visible part.
            const float left = mRootNote > mAttributes.firstKey ? static_cast<float>(GetKeyRect(mRootNote - 1).getRight()) : 0.0f;
            const float right = mRootNote < mAttributes.LastKey() ? static_cast<float>(GetKeyRect(mRootNote + 1).getX())
                                                                  : static_cast<float>(getWidth());
            centre = (left + right) / 2.0f;
        }
    }
    else
    {
        // Short black keys leave room under them: without a fading strip, o = 100 and bh = 0.4
        // give r = 15 and y = 62.5, the middle of the part below.
        y = ((1.0f - bh) * o - r) / 2.0f + bh * o;
    }
    mRootMarkerRect = Container(centre - w / 2.0f, y, w, r);
}

// Takes x alone, so in the part of a white key under a black one the answer is still the black
// key. Points left of the keyboard give the first key.
int KeyboardSelector::NoteAt(int x) const
{
    const int first = mAttributes.firstKey;
    const int last = mAttributes.LastKey();
    int lo = first;
    int hi = last + 1;
    // Binary search for the first key whose right edge is at or beyond x. It depends on right
    // edges rising from note to note.
    while (lo < hi)
    {
        const int mid = (lo + hi) / 2;
        if (GetKeyRect(mid).getRight() >= x)
            hi = mid;
        else
            lo = mid + 1;
    }
    // Right of the last key the result is one past it, except at 127; PlayNote takes such a note
    // as no key.
    if (lo > last)
        return std::min(last + 1, 127);
    // A black key reaches into the white key before it, so its own left edge decides: with C at 0
    // to 19 and C sharp at 13 to 25, x = 15 first finds C and then moves on to C sharp.
    if (!IsBlackKey(lo) && lo < last && GetKeyRect(lo + 1).getX() < x)
        return lo + 1;
    return lo;
}

// -- Drawing -------------------------------------------------------------------------------------

void KeyboardSelector::Draw(juce::Graphics& g)
{
    SmartComponent::Draw(g);
    if (mAttributes.hideWhenWholeRangeAvailable && mZoneFirst <= mAttributes.firstKey && mZoneLast >= KeyEnd())
        return;
    const float top = static_cast<float>(getHeight()) * mFadingRatio;
    {
        juce::Graphics::ScopedSaveState keyArea(g);
        g.addTransform(juce::AffineTransform::translation(0.0f, top));
        // Contours around black keys start one row above the keys; this keeps them out of the
        // strip above.
        g.excludeClipRegion({0, -2, getWidth(), 2});
        // Black keys go first and cut themselves out of the clip region, so the white keys can
        // then be painted as full rectangles without covering them.
        DrawBlackKeys(g);
        DrawWhiteKeys(g);
    }
    DrawFadingZones(g);
    DrawRootMarker(g);
}

void KeyboardSelector::DrawBlackKeys(juce::Graphics& g)
{
    const KeyboardSelectorAttributes& a = mAttributes;
    // An inverted zone holds no key.
    const bool zoneValid = mZoneLast >= mZoneFirst;
    for (int n = a.firstKey + 1; n <= a.LastKey(); ++n)
    {
        if (!IsBlackKey(n))
            continue;
        const bool inside = zoneValid && Inside(n);
        const bool pressed = IsNotePressed(n);
        const juce::Colour colour = pressed ? (inside ? a.blackPressedInactive : a.blackPressedActive)
                                            : (inside ? a.blackActive : a.blackInactive);
        const juce::Rectangle<int> r = GetKeyRect(n);
        if (a.fillBlackNotes)
        {
            g.setColour(colour);
            g.fillRect(r);
        }
        else
        {
            // Hollow style: the outline shows the zone state and the filling shows a press. One
            // pixel per side is left for the outline, so a width of 8 gives a filling of 6.
            g.setColour(inside ? a.blackActive : a.blackInactive);
            g.drawRect(r, 1);
            const int w = r.getWidth() < 3 ? 0 : r.getWidth() - 2;
            const int h = std::max(0, r.getHeight() - 2 * a.blackHeightReduction);
            g.setColour(pressed ? colour : (inside ? a.whiteActive : a.whiteInactive));
            g.fillRect(r.getX() + 1, r.getY() + a.blackHeightReduction, w, h < 1 ? 0 : h);
        }
        // Reserves the key, plus a row above and below it, against the white keys painted later.
        g.excludeClipRegion({r.getX(), r.getY() - 1, r.getWidth(), r.getHeight() + 2});
    }
    if (!a.blackActiveContour)
        return;
    // Marks both boundaries of the zone, from either side, where the adjoining key is black. The
    // vertical line drawn is the one facing the boundary.
    DrawContour(g, mZoneFirst - 1, a.whiteInactive, true);
    DrawContour(g, mZoneFirst, a.whiteActive, false);
    DrawContour(g, mZoneLast, a.whiteActive, true);
    DrawContour(g, mZoneLast + 1, a.whiteInactive, false);
}

void KeyboardSelector::DrawContour(juce::Graphics& g, int note, juce::Colour colour, bool removeLeft)
{
    // Callers pass notes one beyond the zone, which may be -1 or off the keyboard, so those are
    // dropped here.
    if (note < mAttributes.firstKey || note > mAttributes.LastKey() || !IsBlackKey(note))
        return;
    const juce::Rectangle<int> r = GetKeyRect(note);
    // The top and bottom rows reach one pixel past both sides. The subtraction below therefore
    // uses a column two pixels taller than the key, which also removes their ends.
    juce::RectangleList<int> ring;
    ring.add(r.getX() - 1, r.getY() - 1, r.getWidth() + 2, 1);
    ring.add(r.getX() - 1, r.getBottom(), r.getWidth() + 2, 1);
    if (!removeLeft)
        ring.add(r.getX() - 1, r.getY(), 1, r.getHeight());
    else
        ring.add(r.getRight(), r.getY(), 1, r.getHeight());
    // The side against the neighbouring white key stays open.
    if (removeLeft)
        ring.subtract(juce::Rectangle<int>(r.getX() - 1, r.getY() - 1, 1, r.getHeight() + 2));
    else
        ring.subtract(juce::Rectangle<int>(r.getRight(), r.getY() - 1, 1, r.getHeight() + 2));
    g.setColour(colour);
    for (const juce::Rectangle<int>& piece : ring)
    {
        g.fillRect(piece);
        g.excludeClipRegion(piece);
    }
}

void KeyboardSelector::DrawWhiteKeys(juce::Graphics& g)
{
    const KeyboardSelectorAttributes& a = mAttributes;
    const float h = (1.0f - mFadingRatio) * static_cast<float>(getHeight());
    const float width = static_cast<float>(getWidth());
    auto whitesBefore = [&](int note) {
        int count = 0;
        for (int n = a.firstKey; n < note; ++n)
            count += IsBlackKey(n) ? 0 : 1;
        return count;
    };
    if (mZoneFirst >= a.firstKey && mZoneLast >= a.firstKey)
    {
        float s = 0.0f;
        int n = 0;
        int e = 0;
        if (a.constantSpacedNotes)
        {
            s = width / static_cast<float>(a.nbKeys);
            n = mZoneFirst + (IsBlackKey(mZoneFirst) ? 1 : 0) - a.firstKey;
            e = mZoneLast - (IsBlackKey(mZoneLast) ? 1 : 0) - a.firstKey;
        }
        else
        {
            s = width / static_cast<float>(std::max(mWhiteKeyCount, 1));
            // Ends on black keys move inwards to the nearest white key: with firstKey 36, a zone
            // of 37 to 46 covers white indices 1 to 5. A zone of one black key ends with e below n
            // and draws no line.
            n = whitesBefore(mZoneFirst + (IsBlackKey(mZoneFirst) ? 1 : 0));
            e = whitesBefore(mZoneLast - (IsBlackKey(mZoneLast) ? 1 : 0));
        }
        if (e >= n)
        {
            const float x = static_cast<float>(n) * s;
            const float w = static_cast<float>(e - n + 1) * s;
            g.setColour(a.blackActive);
            for (const float y : {0.0f, h - 1.0f})
            {
                const juce::Rectangle<float> line(x, y, w, 1.0f);
                g.fillRect(line);
                // The full-width rows at the end of this method would otherwise overwrite the
                // active part.
                g.excludeClipRegion(line.getSmallestIntegerContainer());
            }
        }
    }
    bool previousInside = false;
    bool lastInside = false;
    const bool zoneValid = mZoneLast >= mZoneFirst;
    for (int n = a.firstKey; n <= a.LastKey(); ++n)
    {
        if (IsBlackKey(n))
            continue;
        const bool inside = zoneValid && Inside(n);
        const bool pressed = IsNotePressed(n);
        const juce::Rectangle<int> r = GetKeyRect(n);
        g.setColour(pressed ? (inside ? a.whitePressedInactive : a.whitePressedActive)
                            : (inside ? a.whiteActive : a.whiteInactive));
        g.fillRect(r.getX() + 1, r.getY(), r.getWidth() < 2 ? 0 : r.getWidth() - 1, r.getHeight());
        // Pitch class 0 is C, and a cBorder that is entirely zero counts as not set. Otherwise the
        // line is active when the white key on either side of it is in the zone.
        if (n % 12 == 0 && a.cBorder.getARGB() != 0)
            g.setColour(a.cBorder);
        else
            g.setColour(inside || previousInside ? a.blackActive : a.blackInactive);
        g.fillRect(r.getX(), r.getY(), 1, r.getHeight());
        previousInside = inside;
        lastInside = inside;
    }
    g.setColour(lastInside ? a.blackActive : a.blackInactive);
    g.fillRect(juce::Rectangle<float>(width - 1.0f, 0.0f, 1.0f, h));
    g.setColour(a.blackInactive);
    g.fillRect(juce::Rectangle<float>(0.0f, 0.0f, width, 1.0f));
    g.fillRect(juce::Rectangle<float>(0.0f, h - 1.0f, width, 1.0f));
}

void KeyboardSelector::DrawFadingZones(juce::Graphics& g)
{
    // The constructor accepts the two fade parameters only as a pair, so testing one is enough.
    if (!HasRole(kLowFading))
        return;
    const int top = static_cast<int>(static_cast<float>(getHeight()) * mFadingRatio);
    const float s = static_cast<float>(top);
    const float height = static_cast<float>(getHeight());
    const int first = mAttributes.firstKey;
    // A black neighbour hides part of a white key's rectangle, so the fade geometry uses the black
    // key's edge instead of the white key's own.
    auto blackBelow = [&](int note) { return !IsBlackKey(note) && note - 1 >= first && IsBlackKey(note - 1); };
    auto blackAbove = [&](int note) {
        return !IsBlackKey(note) && note < 127 && note + 1 <= mAttributes.LastKey() && IsBlackKey(note + 1);
    };

    int e = GetKeyRect(mZoneFirst).getX();
    if (IsBlackKey(mZoneFirst))
        e -= 1;
    else if (blackBelow(mZoneFirst))
        e = GetKeyRect(mZoneFirst - 1).getRight() + 1;
    const int gx = blackBelow(mLowFading) ? GetKeyRect(mLowFading - 1).getRight() : GetKeyRect(mLowFading).getX();
    g.setColour(mAttributes.fading);
    if (mZoneFirst != mLowFading)
    {
        juce::Path p;
        // The shading has the full key height at the zone's end and narrows to nothing at the fade
        // point.
        p.addTriangle(static_cast<float>(e), s, static_cast<float>(gx), s, static_cast<float>(e), height);
        g.fillPath(p);
    }
    const int l = blackAbove(mHighFading) ? GetKeyRect(mHighFading + 1).getX() : GetKeyRect(mHighFading).getRight();
    const int t = blackAbove(mZoneLast) ? GetKeyRect(mZoneLast + 1).getX() - 1 : GetKeyRect(mZoneLast).getRight() + 1;
    if (l != t)
    {
        juce::Path p;
        p.addTriangle(static_cast<float>(l), s, static_cast<float>(t), s, static_cast<float>(t), height);
        g.fillPath(p);
    }
    const bool editing = mState == kLowFadingEdge || mState == kHighFadingEdge;
    g.setColour(editing ? mAttributes.fadingBar.interpolatedWith(juce::Colours::white, 0.2f) : mAttributes.fadingBar);
    g.fillRect(gx, 0, l - gx, top - 1);
}

void KeyboardSelector::DrawRootMarker(juce::Graphics& g)
{
    if (!HasRole(kRootNote) || mRootNote < mAttributes.firstKey || mRootNote > mAttributes.LastKey())
        return;
    const int top = static_cast<int>(static_cast<float>(getHeight()) * mFadingRatio);
    // The marker takes the inverse colour over the keys in the zone and the
    // other over those outside; black keys lie over white ones.
    juce::RectangleList<int> insideArea;
    juce::RectangleList<int> outsideArea;
    const int low = std::max<int>(mAttributes.firstKey, mRootNote - 1);
    const int high = std::min<int>(mAttributes.LastKey(), mRootNote + 1);
    for (const bool black : {false, true})
        for (int n = low; n <= high; ++n)
        {
            if (IsBlackKey(n) != black)
                continue;
            // Moves the key into the component's coordinates, in which the marker is drawn and
            // hit-tested.
            const juce::Rectangle<int> r = GetKeyRect(n).translated(0, top);
            const bool inside = mZoneLast >= mZoneFirst && Inside(n);
            (inside ? outsideArea : insideArea).subtract(r);
            (inside ? insideArea : outsideArea).add(r);
        }
    for (const bool inside : {true, false})
    {
        juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(inside ? insideArea : outsideArea);
        g.setColour(inside ? mAttributes.rootActive : mAttributes.rootInactive);
        g.fillRect(mRootMarkerRect);
    }
    g.excludeClipRegion(mRootMarkerRect);
}

// -- Mouse ---------------------------------------------------------------------------------------

int KeyboardSelector::ComputeState(const juce::MouseEvent& e) const
{
    const juce::Point<int> p = e.getPosition();
    // The marker wins over the zone beneath it, and a margin of 5 pixels makes it easier to grab.
    if (HasRole(kRootNote) && mRootMarkerRect.expanded(5).contains(p))
        return kRootMarker;
    const int first = mAttributes.firstKey;
    if (static_cast<float>(p.y) >= static_cast<float>(getHeight()) * mFadingRatio || !HasRole(kLowFading) ||
        !HasRole(kHighFading))
    {
        const int d = NoteAt(p.x);
        const int zf = mZoneFirst;
        const int zl = mZoneLast;
        // Outside the zone the end on that side is taken, so a press there stretches the zone to
        // the pointer.
        if (d < zf)
            return kLowEdge;
        if (d > zl)
            return kHighEdge;
        const int m = std::max(first, zf);
        const int u = std::min(zl, KeyEnd());
        // In a long zone the outer seven keys at either end take that end and the rest move the
        // whole: on a keyboard that contains it, 36 to 84 gives the low edge for 36 to 42, the
        // whole zone for 43 to 77 and the high edge for 78 to 84.
        if (d - m > 6)
            return u - d < 7 ? kHighEdge : kWholeZone;
        // When the pointer is within six keys of both ends, the zone is split roughly in thirds:
        // 60 to 66 gives the low edge up to 62, the whole zone at 63 and the high edge from 64.
        if (u - d > 6 || (zl - zf) / 3 >= d - zf)
            return kLowEdge;
        return (zl - zf) / 3 < zl - d ? kWholeZone : kHighEdge;
    }
    // Inside the strip the nearer fade point is chosen, measured in pixels; a tie goes to the high
    // one.
    const int toLow = std::abs(p.x - GetKeyRect(mLowFading).getX());
    const int toHigh = std::abs(p.x - GetKeyRect(mHighFading).getRight());
    return toLow < toHigh ? kLowFadingEdge : kHighFadingEdge;
}

void KeyboardSelector::SetState(int state)
{
    const int old = mState;
    mState = state;
    // DrawFadingZones tints the bar while a fade edge is active, so entering or leaving those
    // states needs a repaint.
    if (old != state && (old == kLowFadingEdge || old == kHighFadingEdge || state == kLowFadingEdge ||
                         state == kHighFadingEdge))
        repaint();
}

void KeyboardSelector::UpdateCursor()
{
    switch (mState)
    {
    case kLowEdge:
    case kLowFadingEdge: setMouseCursor(juce::MouseCursor::RightEdgeResizeCursor); break;
    case kHighEdge:
    case kHighFadingEdge: setMouseCursor(juce::MouseCursor::LeftEdgeResizeCursor); break;
    case kRootMarker: setMouseCursor(juce::MouseCursor::DraggingHandCursor); break;
    case kWholeZone: setMouseCursor(juce::MouseCursor::UpDownLeftRightResizeCursor); break;
    default: setMouseCursor(juce::MouseCursor::NormalCursor); break;
    }
}

bool KeyboardSelector::ZoneEditing() const
{
    return !mAttributes.realKeyboard && mAttributes.mouseInteraction;
}

void KeyboardSelector::mouseMove(const juce::MouseEvent& e)
{
    if (!ZoneEditing())
        return;
    SetState(ComputeState(e));
    UpdateCursor();
}

void KeyboardSelector::mouseExit(const juce::MouseEvent&)
{
    if (!ZoneEditing())
        return;
    SetState(kWholeZone);
    repaint();
}

void KeyboardSelector::mouseDown(const juce::MouseEvent& e)
{
    if (mAttributes.realKeyboard)
    {
        PlayNote(e);
        return;
    }
    if (!ZoneEditing())
        return;
    // The state chosen here holds for the whole drag, since mouseDrag does not recompute it; a
    // pointer crossing the zone keeps moving the same edge.
    SetState(ComputeState(e));
    UpdateCursor();
    if (mState == kWholeZone)
        mZoneDragArmed = true;
    // With press set, an edge or the marker jumps to the pressed key at once, while a whole-zone
    // press just records its anchor.
    EditZone(e, true);
}

void KeyboardSelector::mouseDrag(const juce::MouseEvent& e)
{
    if (mAttributes.realKeyboard)
        PlayNote(e);
    else if (ZoneEditing())
        EditZone(e, false);
}

void KeyboardSelector::mouseUp(const juce::MouseEvent&)
{
    if (mAttributes.realKeyboard)
    {
        if (mHeldNote != kNoNote)
            WritePressed(mHeldNote, 0.0f);
        mHeldNote = kNoNote;
        return;
    }
    if (!ZoneEditing())
        return;
    if (mState == kLowEdge || mState == kHighEdge || mState == kWholeZone)
    {
        if (mState == kWholeZone)
            mZoneDragArmed = false;
        // Ends the drag for listeners with the pair also sent at start-up; fade edges end without
        // a signal.
        mActiveZoneDragged(127, 0);
    }
    else if (mState == kRootMarker)
    {
        // 255 lies outside the note range; a SetActiveNote slot turns it into an empty zone.
        mRootNoteDragged(255);
    }
}

void KeyboardSelector::EditZone(const juce::MouseEvent& e, bool press)
{
    const int d = NoteAt(e.getPosition().x);
    switch (mState)
    {
    case kWholeZone:
    {
        if (press || !mZoneDragArmed)
        {
            mZoneDragAnchor = static_cast<std::uint8_t>(d);
            return;
        }
        // Limits the shift so that both ends stay within 0 to 127 and the zone keeps its width:
        // 100 to 120 moved by 10 is cut to 7 and lands on 107 to 127.
        const int delta = std::clamp(d - mZoneDragAnchor, -static_cast<int>(mZoneFirst), 127 - mZoneLast);
        // The anchor follows the pointer even when the shift was cut, so turning back moves the
        // zone at once.
        mZoneDragAnchor = static_cast<std::uint8_t>(d);
        if (delta == 0)
            return;
        // Both targets are computed before writing because WriteNoteIfChanged updates mZoneFirst
        // and mZoneLast through UpdateViewFromModel.
        const int first = mZoneFirst + delta;
        const int last = mZoneLast + delta;
        // The end moving away goes first, so the zone never inverts on the way.
        if (delta > 0)
        {
            WriteNoteIfChanged(kLastNote, last);
            WriteNoteIfChanged(kFirstNote, first);
        }
        else
        {
            WriteNoteIfChanged(kFirstNote, first);
            WriteNoteIfChanged(kLastNote, last);
        }
        mActiveZoneDragged(mZoneFirst, mZoneLast);
        return;
    }
    case kLowEdge:
    case kHighEdge:
        // The write is attempted in either case, as it stands first in the condition. A press
        // sends the signal even if nothing changed; a drag sends it only after a write.
        if (!WriteNoteIfChanged(mState == kLowEdge ? kFirstNote : kLastNote, d) && !press)
            return;
        mActiveZoneDragged(mZoneFirst, mZoneLast);
        return;
    case kRootMarker:
        if (!WriteNoteIfChanged(kRootNote, d) && !press)
            return;
        mRootNoteDragged(mRootNote);
        return;
    case kLowFadingEdge:
        // Stored as a distance: zone start 36 and pointer at 42 gives 6, and a pointer left of the
        // start gives 0. A crossing with the other fade is corrected in UpdateViewFromModel.
        WriteNoteIfChanged(kLowFading, d > mZoneFirst ? d - mZoneFirst : 0);
        return;
    case kHighFadingEdge:
        WriteNoteIfChanged(kHighFading, d < mZoneLast ? mZoneLast - d : 0);
        return;
    default: return;
    }
}

void KeyboardSelector::PlayNote(const juce::MouseEvent& e)
{
    const int d = NoteAt(e.getPosition().x);
    // Dragging within the held key does not strike it again.
    if (d == mHeldNote)
        return;
    // The old key is released before the new one is pressed, so the mouse holds at most one key
    // while sliding.
    if (mHeldNote != kNoNote)
        WritePressed(mHeldNote, 0.0f);
    // Right of the last key there is no key to hold.
    if (d >= mAttributes.firstKey && d <= mAttributes.LastKey())
    {
        WritePressed(d, 1.0f);
        mHeldNote = static_cast<std::uint8_t>(d);
    }
    else
    {
        mHeldNote = kNoNote;
    }
}

} // namespace Corvane::JuceCorvaneLib
