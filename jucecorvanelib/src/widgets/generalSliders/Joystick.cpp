// The joystick: reading its element, the frame grid with its optional turn,
// drags of both parameters, resets, drawing and texts.
#include "jucecorvanelib/src/widgets/generalSliders/Joystick.h"
#include "jucecorvanelib/src/widgets/generalSliders/SliderReading.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"
#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"

#include "basictools/log/CLog.h"
#include "basictools/mapping/ValueFormatting.h"
#include "basictools/path/PathTools.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** A little below pi / 4 (the float with bits 0x3F490E99). */
constexpr float kTurn = 0.785379f;
// The two scales are reciprocals, the square root of 2 and its inverse, so turning by kTurn with
// the first and back with the second returns to the starting point. The smaller one also keeps the
// corners of the turned value square within the grid.
constexpr float kToValueScale = 1.4142135f;
constexpr float kToGridScale = 0.70710677f;

// Turns and scales about (0.5, 0.5), which itself stays fixed for every angle and scale.
juce::Point<float> Rotated(juce::Point<float> p, float angle, float scale)
{
    const float dx = p.x - 0.5f;
    const float dy = p.y - 0.5f;
    return {0.5f + scale * (std::cos(angle) * dx - std::sin(angle) * dy),
            0.5f + scale * (std::sin(angle) * dx + std::cos(angle) * dy)};
}

// Maps 0 to 1 onto cells 0 to n - 1. With n = 8, a value of 1 would give 8 and is held at 7. The
// inner max keeps the upper bound from falling below the lower one when n is 0, which std::clamp
// requires.
int Cell(float v, int n)
{
    return std::clamp(static_cast<int>(static_cast<float>(n) * v), 0, std::max(n - 1, 0));
}

// Runs a mouse handler's body and logs a std::exception instead of letting it reach the event
// dispatch. A return inside the body leaves only the lambda, and the steps after a throw are
// skipped.
template <typename Body>
void Guarded(const Joystick& joystick, const char* handler, Body&& body)
{
    try
    {
        body();
    }
    catch (const std::exception& e)
    {
        CLOG("gui", CLog::kError, "[Joystick] ", handler, " of ", joystick.getName().toStdString(), ": ", e.what());
    }
}
} // namespace

// Without an image the frame count stays 0, and Draw then paints nothing. A precision of -1 means
// the mapping keeps its own.
SJoystickAttribute Joystick::ReadAttributes(XmlNode& node, const std::string& name, DeclarativeUI::SShared& context)
{
    const NodeReader r = NodeReader::For(node, context);
    SJoystickAttribute a;
    if (r.Has("image"))
    {
        a.imagePath = r.Text("image");
        // The file name's count is its whole last part: "joy_12x" gives none.
        if (!SliderReading::FrameCountFromPath(a.imagePath, a.frameCount))
        {
            // The attribute is required only when the file name gives no count; a count in the
            // name wins and the attribute is not read.
            if (!r.Has("image-nb"))
                CORVANE_THROW(XMLUtils::RequiredAttributeMessage("image-nb", name));
            a.frameCount = SliderReading::ReadDecimalInt(r, "image-nb", 0);
        }
    }
    a.hasMapping = SliderReading::ReadMapping(r, name, a.mapping);
    a.displayPrecision = SliderReading::ReadDecimalInt(r, "mapping-precision", -1);
    a.rotate = XMLUtils::GetXmlBoolAttributeOr("rotate", &node, r.style, false);
    return a;
}

std::unique_ptr<Joystick> Joystick::Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    const SJoystickAttribute settings = ReadAttributes(node, name, context);
    // Checked before construction because Y() falls back to the first parameter, so a single
    // parameter would silently drive both axes.
    if (params.paramIndices.size() < 2)
        CORVANE_THROW(name + ": a joystick needs two parameters (X and Y)");
    auto joystick = std::make_unique<Joystick>(name, settings, &builder, params.paramIndices);
    if (!settings.imagePath.empty())
    {
        std::string file;
        if (!CorvaneImageManager::GetInstance().FindImageFile(settings.imagePath, file, true, true))
            CORVANE_THROW("Can't find image " + settings.imagePath + " for joystick " + name);
        // The path has to be stored before SizeToImage below, which looks the strip up under this
        // key.
        joystick->mImages["image"] = file;
        joystick->RefreshFrame();
    }
    joystick->SizeToImage("image");
    DeclarativeUI::ParametersAttributes::ApplyTo(node, name, context, params, *joystick, false);
    joystick->InitMidiAssignables(builder.GetMidiConfigManager(), joystick.get());
    DeclarativeUI::ParametersAttributes::RegisterParamTooltip(joystick.get(), *joystick, context.paramTooltipManager,
                                                              params);
    return joystick;
}

Joystick::Joystick(const std::string& name, const SJoystickAttribute& settings,
                   DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& paramIds)
    : SmartComponent(name),
      IViewControlled(generator, paramIds, this),
      mFrameCount(settings.frameCount),
      mRotate(settings.rotate)
{
    SetClickOnMouseDown(true);
    // Each axis starts with its parameter's own mapping. A mapping from the element then replaces
    // both, and the precision is applied last so that this replacement cannot overwrite it.
    mMappingX = X().GetMapping();
    mMappingY = Y().GetMapping();
    mDragBaseX = X().GetValue();
    mDragBaseY = Y().GetValue();
    RefreshFrame();
    if (settings.hasMapping)
    {
        mMappingX = settings.mapping;
        mMappingY = settings.mapping;
    }
    if (settings.displayPrecision != -1)
    {
        mMappingX.SetPrecisions(settings.displayPrecision, 1);
        mMappingY.SetPrecisions(settings.displayPrecision, 1);
    }
}

Joystick::~Joystick() = default;

IParameterController& Joystick::X() const
{
    return GetParameterControllerAt(0);
}

IParameterController& Joystick::Y() const
{
    return GetParameterControllerAt(GetParamCount() > 1 ? 1 : 0);
}

bool Joystick::IsAssigning()
{
    return GetParamCount() != 0 && GetMidiAssignable(X().mParamId).IsBeingAssigned();
}

void Joystick::TransformPosition(float& x, float& y) const
{
    // Unrotated, only y is flipped: (0.25, 0.1) becomes (0.25, 0.9). Rotated, the result is not
    // clamped and can leave the 0 to 1 range: (0, 0) becomes about (0.5, -0.5).
    if (!mRotate)
    {
        y = 1.0f - y;
        return;
    }
    const juce::Point<float> p = Rotated({x, y}, kTurn, kToValueScale);
    x = p.x;
    y = p.y;
}

int Joystick::GetFrameIndex(float x, float y) const
{
    // The side of the grid is the whole part of the root, so 64 and 70 frames both give 8 by 8. A
    // negative count is raised to 0 first, since its root would not be a number.
    const int n = static_cast<int>(std::sqrt(static_cast<float>(std::max(mFrameCount, 0))));
    // Row 0 belongs to the highest y. With n = 8, (0.5, 1) gives 1 + 4 + 0 = 5 and (1, 0) gives 1
    // + 7 + 56 = 64.
    if (!mRotate)
        return 1 + (n == 0 ? 0 : Cell(x, n)) + n * (n == 0 ? 0 : Cell(1.0f - y, n));
    if (n < 1)
        return 1;
    // The inverse of the turn in TransformPosition. With n = 8, the centre gives 1 + 4 + 32 = 37,
    // and (1, 1) lands at about (1, 0.5), which gives 1 + 7 + 32 = 40.
    const juce::Point<float> p = Rotated({x, y}, -kTurn, kToGridScale);
    return 1 + Cell(p.x, n) + n * Cell(p.y, n);
}

// Repaints only when the pair moves to another cell; changes within one cell leave the picture as
// it is.
void Joystick::RefreshFrame()
{
    const int frame = GetFrameIndex(X().GetValue(), Y().GetValue());
    if (frame > 0 && std::exchange(mCurrentFrame, frame) != frame)
        Repaint();
}

// The parameter id is ignored because the frame depends on both values.
void Joystick::UpdateViewFromModel(int)
{
    RefreshFrame();
}

void Joystick::mouseDown(const juce::MouseEvent& e)
{
    Guarded(*this, "mouseDown", [&] {
        if (IsIgnoringMouse())
            return;
        // A drag writes both parameters, so both edits open here and mouseUp closes both. They
        // open before the assignment check, so a press that stops there has begun them too.
        X().BeginEdit();
        Y().BeginEdit();
        (e.mods.isShiftDown() ? Y() : X()).SelectForMidiAssignment(e.mods.isRightButtonDown(), false);
        if (IsAssigning())
            return;
        // Drags are measured from these values rather than from the previous event, so rounding
        // does not build up over a gesture.
        mDragBaseX = X().GetValue();
        mDragBaseY = Y().GetValue();
        SmartComponent::mouseDown(e);
    });
}

void Joystick::mouseDrag(const juce::MouseEvent& e)
{
    Guarded(*this, "mouseDrag", [&] {
        if (IsIgnoringMouse() || IsAssigning())
            return;
        // The divisor is the drag distance that covers the full range. A drag of 100 pixels
        // changes a value by 0.4 normally and by 0.025 with Ctrl or the right button.
        const float s = e.mods.isRightButtonDown() || e.mods.isCtrlDown() ? 4000.0f : 250.0f;
        const juce::MouseEvent local = e.getEventRelativeTo(this);
        float dx = static_cast<float>(juce::roundToInt(local.position.x - local.mouseDownPosition.x));
        float dy = static_cast<float>(juce::roundToInt(local.position.y - local.mouseDownPosition.y));
        // Screen y grows downwards, so the sign is changed to make an upward drag raise Y.
        if (!mRotate)
            dy = -dy;
        else
        {
            // The same turn and scale as for positions, without the centre offset because these
            // are distances. A drag of 100 to the right gives about (100, 100) and raises both
            // values; 100 upwards gives about (100, -100), raising X and lowering Y.
            const float c = std::cos(kTurn);
            const float sn = std::sin(kTurn);
            const float rx = kToValueScale * (c * dx - sn * dy);
            const float ry = kToValueScale * (sn * dx + c * dy);
            dx = rx;
            dy = ry;
        }
        const float x = std::clamp(mDragBaseX + dx / s, 0.0f, 1.0f);
        const float y = std::clamp(mDragBaseY + dy / s, 0.0f, 1.0f);
        X().OnGuiValueChanged(x, true);
        Y().OnGuiValueChanged(y, true);
        // The texts are built only when the channel is enabled, which spares the formatting on
        // every drag event. The logged offsets are those after the flip or turn and before
        // clamping.
        if (CLog::GetInstance().IsEnabled("gui_event", CLog::kNotice))
        {
            std::ostringstream text;
            text << "Joystick::MouseDrag mGuiOldValueNormalizedX=" << mDragBaseX << " - mParamFloatValue="
                 << X().GetValue() << "\n[LOG] ## sensitivity = " << s << "\n[LOG] ## mouseDiffX = " << dx / s
                 << "\n[LOG] ## offsetX = " << dx;
            CLOG("gui_event", CLog::kNotice, text.str());
            std::ostringstream second;
            second << "Joystick::MouseDrag mGuiOldValueNormalizedY=" << mDragBaseY << " - mParamFloatValue="
                   << Y().GetValue() << "\n[LOG] ## sensitivity = " << s << "\n[LOG] ## mouseDiffY = " << dy / s
                   << "\n[LOG] ## offsetY = " << dy;
            CLOG("gui_event", CLog::kNotice, second.str());
        }
        SmartComponent::mouseDrag(e);
    });
}

void Joystick::mouseUp(const juce::MouseEvent& e)
{
    Guarded(*this, "mouseUp", [&] {
        if (IsIgnoringMouse())
            return;
        // Also reached after a press that ended in MIDI assignment, whose edits were already
        // begun.
        X().EndEdit();
        Y().EndEdit();
        SmartComponent::mouseUp(e);
    });
}

void Joystick::mouseDoubleClick(const juce::MouseEvent& e)
{
    Guarded(*this, "mouseDoubleClick", [&] {
        // Both parameters must be resettable; if one is not, neither changes.
        if (IsAssigning() || !X().IsResetable() || !Y().IsResetable())
            return;
        // A plain double click sends both axes to the centre, 0.5. With Ctrl the current values
        // are sent again, with false as the second argument.
        const bool keep = e.mods.isCtrlDown();
        const float x = keep ? X().GetValue() : 0.5f;
        const float y = keep ? Y().GetValue() : 0.5f;
        X().OnGuiValueChanged(x, !keep);
        Y().OnGuiValueChanged(y, !keep);
    });
}

void Joystick::Draw(juce::Graphics& g)
{
    if (mFrameCount <= 0)
        return;
    const juce::Image frame = GetStripImage("image", static_cast<std::uint32_t>(mCurrentFrame));
    if (!frame.isValid())
        return;
    // With fill set, JUCE paints the current brush through the frame's alpha instead of the
    // picture itself, so the overlays take the shape of the frame.
    const auto draw = [&](bool fill) {
        g.drawImage(frame, 0, 0, getWidth(), getHeight(), 0, 0, frame.getWidth(), frame.getHeight(), fill);
    };
    draw(false);
    if (GetParamCount() != 0 && GetMidiAssignable(X().mParamId).PaintMidiAssignOverlay(g))
        draw(true);
    const FilledDrawable& hover = mHoverDrawable.GetBackground();
    // Without its own colour the hover tint is fully transparent, and the alpha test below then
    // skips the pass.
    const juce::Colour tint = hover.HasOwnColour() ? hover.GetInheritedColour() : juce::Colour(0u);
    if (!IsDisabled() && IsHovered() && tint.getAlpha() != 0)
    {
        g.setColour(tint);
        draw(true);
    }
}

void Joystick::SizeToImage(const std::string& key)
{
    int width = 0;
    int height = 0;
    if (!GetImageStripInfo(key, static_cast<std::uint32_t>(mCurrentFrame), width, height))
        return;
    // Divides the reported height among the frames: 6400 with 64 frames gives 100. Counts of 0 and
    // 1 leave it unchanged, which also avoids dividing by zero.
    if (mFrameCount >= 2)
        height /= mFrameCount;
    setBounds(getX(), getY(), getWidth() <= 0 ? width : getWidth(), getHeight() <= 0 ? height : getHeight());
}

std::string Joystick::GetValueText(int index) const
{
    if (index == 0)
        return WrapperLib::FormatFloatWithPrecision(mMappingX.NormalizedToPlain(X().GetValue()),
                                                    mMappingX.GetDisplayPrecision());
    if (index == 1)
        return WrapperLib::FormatFloatWithPrecision(mMappingY.NormalizedToPlain(Y().GetValue()),
                                                    mMappingY.GetDisplayPrecision());
    // An index other than 0 or 1 gives a formatted zero with the precision of X.
    return WrapperLib::FormatFloatWithPrecision(0.0f, mMappingX.GetDisplayPrecision());
}

std::string Joystick::GetParamValueText(int paramId) const
{
    // X is tested first, so it supplies the text when both axes share a parameter. An unknown id
    // passes -1 on and gets the zero text.
    if (paramId == -1 || paramId == X().mParamId)
        return GetValueText(0);
    return GetValueText(paramId == Y().mParamId ? 1 : -1);
}

void Joystick::AppendParamInfo(std::vector<DeclarativeUI::ParamInfo>& list) const
{
    IViewControlled::AppendParamInfo(list);
    char text[64];
    SnprintfC(text, sizeof text, "X:%.3f, Y:%.3f", static_cast<double>(mMappingX.NormalizedToPlain(X().GetValue())),
                  static_cast<double>(mMappingY.NormalizedToPlain(Y().GetValue())));
    // Replaces the text of the last entry with both axes at three decimals, whatever the display
    // precision. The base call has to come first, since back() needs a list that is not empty.
    list.back().text = text;
}

const AttributesDescription& Joystick::GetAttributesDescription() const
{
    // Built once, on the first call, and shared by all joysticks, so the accessors receive the
    // holder instead of capturing this. The reference casts throw std::bad_cast for a holder of
    // another type.
    static const AttributesDescription description = [] {
        AttributesDescription d = SmartComponent::SmartComponentDescription();
        d.name = "joystick";
        AttributeDescriptor frames;
        frames.type = AttributeType::kInt;
        frames.value = AttributeValue(0);
        frames.getter = [](const AttributesHolder& h) {
            return AttributeValue(dynamic_cast<const Joystick&>(h).mFrameCount);
        };
        frames.setter = [](AttributesHolder& h, const AttributeValue& v) {
            auto& joystick = dynamic_cast<Joystick&>(h);
            // The exchange stores the new count and returns the old one, so setting the same count
            // again asks for no repaint.
            joystick.RepaintIfChanged(std::exchange(joystick.mFrameCount, static_cast<int>(v.ToInt())) !=
                                      static_cast<int>(v.ToInt()));
        };
        d.Add("image-nb", std::move(frames));
        AttributesHolder::AddBoolAttribute(
            d, "rotate", false, [](const AttributesHolder& h) { return dynamic_cast<const Joystick&>(h).mRotate; },
            [](AttributesHolder& h, bool on) {
                auto& joystick = dynamic_cast<Joystick&>(h);
                joystick.RepaintIfChanged(std::exchange(joystick.mRotate, on) != on);
            });
        return d;
    }();
    return description;
}

} // namespace Corvane::JuceCorvaneLib
