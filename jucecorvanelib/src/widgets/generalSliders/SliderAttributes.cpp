// Reading a general slider element, creating the slider, its images and
// parameter binding, and the layout steps after its children are loaded.
#include "jucecorvanelib/src/widgets/generalSliders/Slider.h"
#include "jucecorvanelib/src/widgets/generalSliders/SliderReading.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"
#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"

#include "basictools/log/CLog.h"
#include "basictools/stl/StlUtils.h"

#include <array>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// In the order of Slider::Style from 1 on, since ReadStyle derives the number from the position; a
// new style must take the same place in both. kRotaryKnob, 0, has no entry because an absent or
// unknown style becomes it.
constexpr std::array<const char*, 8> kStyleNames{"kVerticalFader",   "kVerticalBar",          "kVerticalFaderAndBar",
                                                 "kHorizontalFader", "kHorizontalBar",        "kHorizontalFaderAndBar",
                                                 "kDraggableText",   "kDraggableIcon"};

int ReadStyle(const NodeReader& r)
{
    const XmlAttribute* attribute = r.Find("style");
    if (attribute == nullptr)
        return Slider::kRotaryKnob;
    const std::string_view text = XMLUtils::ValueOf(*attribute);
    // The match is exact, including case: "kVerticalBar" at position 1 returns 2.
    for (std::size_t i = 0; i < kStyleNames.size(); ++i)
        if (text == kStyleNames[i])
            return static_cast<int>(i) + 1;
    CLOG("description", CLog::kWarning, "unknown style :", std::string(text),
         ", set it to default value kRotaryKnob");
    return Slider::kRotaryKnob;
}

float ReadExpression(const NodeReader& r, std::string_view name, float defaultValue)
{
    // An absent attribute skips the evaluation. Otherwise the expression is computed in double
    // with the context's constants and then narrowed to float.
    if (!r.Has(name))
        return defaultValue;
    return static_cast<float>(XMLUtils::GetComputedAttributeOr(name, &r.node, r.style, defaultValue,
                                                               r.context.GetDoubleConstants(),
                                                               std::numeric_limits<double>::max()));
}

bool PlainBool(const NodeReader& r, std::string_view name, bool defaultValue)
{
    return XMLUtils::GetXmlBoolAttributeOr(name, &r.node, r.style, defaultValue);
}
} // namespace

// Collects the settings before any slider exists. Most absent attributes fall back to a default; a
// rotary knob with an image but no way to tell its frame count throws.
SSliderAttribute Slider::ReadAttributes(XmlNode& node, const std::string& name, DeclarativeUI::SShared& context)
{
    const NodeReader r = NodeReader::For(node, context);
    SSliderAttribute a;
    a.style = ReadStyle(r);
    if (r.Has("image"))
    {
        a.imagePath = r.Text("image");
        // An explicit image-nb wins: a whole integer is taken directly, other text goes through
        // the decimal reader with 0 as fallback. Without the attribute, the count is looked for in
        // the image path.
        if (const XmlAttribute* count = r.Find("image-nb"))
        {
            const std::string text(XMLUtils::ValueOf(*count));
            if (!SliderReading::ReadWholeInteger(text, a.frameCount))
                a.frameCount = SliderReading::ReadDecimalInt(r, "image-nb", 0);
        }
        else if (!SliderReading::FrameCountFromPath(a.imagePath, a.frameCount))
        {
            // A knob picks its picture by frame number, so it cannot do without the count.
            if (a.style == kRotaryKnob)
                CORVANE_THROW(XMLUtils::RequiredAttributeMessage("image-nb", name));
            // The other styles can live with one plain image: 0 makes LoadImage load it as such
            // and keeps the view on frame 1.
            a.frameCount = 0;
        }
    }
    a.hasMapping = SliderReading::ReadMapping(r, name, a.mapping);
    // The constructor applies the precisions to whichever mapping ends up in use, so they work
    // without a mapping on the element too.
    a.displayPrecision = SliderReading::ReadDecimalInt(r, "mapping-precision", -1);
    a.finePrecision = SliderReading::ReadDecimalInt(r, "mapping-precision-finetune", -1);
    a.automaticResetMs = r.Expression("automatic-reset-ms", -1);
    a.faderCursorSize = r.Expression("fader-cursor-size", 0);
    a.discreteValueOffset = r.Expression("discrete-value-offset", 0);
    a.origin = ReadExpression(r, "origin", 0.0f);
    a.croppingMin = SliderReading::ReadDecimalInt(r, "cropping-min", 0);
    a.croppingMax = SliderReading::ReadDecimalInt(r, "cropping-max", 0);
    // Not range-checked here; the constructor replaces anything outside 0 to 1.
    if (r.Has("inner-width"))
        a.innerWidth = SliderReading::ReadFloatAttribute(r, "inner-width");
    // The cast drops the fraction towards zero: 2.7 becomes 2 and -2.7 becomes -2.
    if (r.Has("shift-px"))
        a.shift = static_cast<int>(SliderReading::ReadFloatAttribute(r, "shift-px"));
    a.reverse = PlainBool(r, "style-reverse", false);
    a.fineTune = PlainBool(r, "fine-tune", true);
    a.followMouse = PlainBool(r, "follow-mouse", false);
    a.unboundedDrag = r.Bool("unbounded-drag", true);
    a.circular = PlainBool(r, "circular", false);
    a.showGhost = r.Bool("show-ghost", false);
    return a;
}

std::unique_ptr<Slider> Slider::Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    const SSliderAttribute settings = ReadAttributes(node, name, context);
    // The settings must be complete by now: the constructor copies them and reads the parameter at
    // once, and it throws when a value offset meets a continuous parameter.
    auto slider = std::make_unique<Slider>(name, settings, &builder, params.paramIndex);
    slider->LoadImage(settings, "slider");
    const NodeReader r = NodeReader::For(node, context);
    // The two colours work only as a pair; one alone is ignored and the editor keeps its default
    // look.
    if (r.Has("focused-bg-color") && r.Has("focused-border-color"))
    {
        slider->mFocusedBackground = *r.Colour("focused-bg-color");
        slider->mFocusedBorder = *r.Colour("focused-border-color");
    }
    // Presence alone turns this on; the attribute's value is not read.
    slider->mTypeValue = r.Has("type-value");
    // Has to follow LoadImage, which stores the picture under this key.
    slider->SizeToImage("image");
    slider->BindParameters(node, builder, params);
    if (context.dumpUsedNames && settings.automaticResetMs != -1)
        context.usedNames.insert(r.Element() + "_automatic-reset-ms");
    return slider;
}

// On failure the previous strip stays in place. The frame count is not touched, so a strip swapped
// in through the SetImage slot is cut into as many frames as the old one.
bool Slider::LoadStrip(const std::string& key, const std::string& path)
{
    std::string file;
    if (path.empty() || !CorvaneImageManager::GetInstance().FindImageFile(path, file, true, true))
        return false;
    mImages[key] = file;
    return true;
}

void Slider::LoadImage(const SSliderAttribute& settings, const std::string& what)
{
    // An image is optional: no path is no error, while a path that cannot be found throws.
    if (settings.imagePath.empty())
        return;
    const std::string name = getName().toStdString();
    if (settings.frameCount < 2)
    {
        if (!SetImage("image", settings.imagePath, true))
            CORVANE_THROW("Can't find image " + settings.imagePath + " for " + what + " " + name);
    }
    else if (!LoadStrip("image", settings.imagePath))
        CORVANE_THROW("Can't find image strip " + settings.imagePath + " for " + what + " " + name);
    // The constructor's update ran before any image was there. By now the object is complete, so a
    // subclass's override is the one called.
    UpdateViewFromModel(-1);
}

// Shared by the creation of the plain and the OpenGL slider.
void Slider::BindParameters(XmlNode& node, DeclarativeUI::UIBuilder& builder,
                            const DeclarativeUI::ParametersAttributes& params)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const std::string name = getName().toStdString();
    // Comes first because a list can replace the id the slider was built with; the learn state and
    // the tooltip then attach to the final parameters. The last argument says whether there is
    // more than one.
    DeclarativeUI::ParametersAttributes::ApplyTo(node, name, context, params, *this, params.paramIndices.size() > 1);
    InitMidiAssignables(builder.GetMidiConfigManager(), this);
    DeclarativeUI::ParametersAttributes::RegisterParamTooltip(this, *this, context.paramTooltipManager, params);
}

// Runs when the text style and the background it inherits from are settled, which the constructor
// could not count on.
void Slider::UpdateAfterChildrenLoading()
{
    const TextDrawable& text = GetTextDrawable();
    if (mTextEditor != nullptr)
    {
        // kNoColour marks a colour that was not set. Create sets both or neither, and without them
        // the editor keeps the constructor's colours.
        if (mFocusedBackground != juce::Colour(kNoColour) || mFocusedBorder != juce::Colour(kNoColour))
        {
            // Selected text takes the focused background, or the inherited background when there
            // is none, so that it stands out against the border colour used for the highlight
            // below.
            mTextEditor->setColour(juce::TextEditor::highlightedTextColourId,
                                   mFocusedBackground != juce::Colour(kNoColour)
                                       ? mFocusedBackground
                                       : GetBackground().GetInheritedColour());
            for (const int id : {static_cast<int>(juce::TextEditor::outlineColourId),
                                 static_cast<int>(juce::TextEditor::focusedOutlineColourId),
                                 static_cast<int>(juce::CaretComponent::caretColourId),
                                 static_cast<int>(juce::TextEditor::highlightColourId)})
                mTextEditor->setColour(id, mFocusedBorder);
            mTextEditor->setColour(juce::TextEditor::textColourId, text.GetInheritedTextColour());
        }
        mTextEditor->applyFontToAllText(text.GetFont());
    }
    mReferenceHeight = getHeight();
    // Relies on the fader and bar styles being numbered without a gap from 1 to 6; the knob, the
    // text and the icon fall outside.
    const bool faderOrBar = mStyle >= kVerticalFader && mStyle <= kHorizontalFaderAndBar;
    // A strip of two or more frames keeps its alpha hit test. With a single image the setting is
    // corrected and logged instead of refused, so the slider still loads.
    if (faderOrBar && !GetIgnoreAlphaHit() && mFrameCount <= 1)
    {
        CLOG_LOCATED("gui", CLog::kError, "The Fader/Bar slider ", getName().toStdString(),
                     " with only one image should have the attribute alpha-hit-test to 0. The fader/bar is not "
                     "supported in the hittest.");
        SetIgnoreAlphaHit(true);
    }
}

void Slider::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    if (mTextEditor == nullptr)
        return;
    mTextEditor->setBounds(getLocalBounds());
    juce::Font font = GetTextDrawable().GetFont();
    // Caps the font at the editor's height plus 2: an editor 20 high reduces a font of 30 to 22
    // and leaves one of 14 alone. This is worked out again at each layout from the original font,
    // so the text grows back when the editor does.
    font.setHeight(std::min(font.getHeight(), static_cast<float>(mTextEditor->getHeight() + 2)));
    mTextEditor->applyFontToAllText(font);
}

} // namespace Corvane::JuceCorvaneLib
