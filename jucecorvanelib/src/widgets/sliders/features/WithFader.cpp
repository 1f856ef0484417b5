// The fader's attributes, its image checks, slots and descriptor entries.
#include "jucecorvanelib/src/widgets/sliders/features/WithFader.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/HexColour.h"
#include "jucecorvanelib/src/graphics/LookAndFeelNames.h"
#include "jucecorvanelib/src/graphics/ZFont.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureAttributeReader.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureAttributeRegistration.h"

#include "basictools/exception/CException.h"

#include <string>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
// Both are private-use code points, so they need a font that maps them; ReadArrowAttributes falls
// back to the icon font for that reason. Describe uses the same two constants as defaults.
const char* const kNextIcon = "\xEF\x81\xB7"; // U+F077
const char* const kPrevIcon = "\xEF\x81\xB8"; // U+F078

} // namespace

WithFader::WithFader() = default;

WithFader::~WithFader() = default;

// The match is exact and case-sensitive, and empty or unknown text throws. It is static so that
// the descriptor's parser in Describe can share it with SetAttributes.
FaderShape WithFader::ParseShape(const std::string& text, const std::string& name)
{
    if (text == "rectangle")
        return FaderShape::Rectangle;
    if (text == "circle")
        return FaderShape::Circle;
    if (text == "moustache-box")
        return FaderShape::MoustacheBox;
    CORVANE_THROW(name + ": Fader shape " + text + " doesn't exist.");
}

// Requires mFaderSize to be up to date, because an empty text is accepted only when a nonzero size
// can stand in for the image.
void WithFader::ValidateMainImage(const std::string& text, const std::string& name)
{
    if (!text.empty())
    {
        if (!GetSlider().SetImage(kImageKey, text, true))
            CORVANE_THROW("Fader image " + text + " doesn't exist.");
        return;
    }
    if (mFaderSize == 0.0f)
        CORVANE_THROW("Fader " + name + " needs a fader-image or a fader-size");
}

// An empty text means the variant is not used and passes at once. Otherwise the main image must be
// named, since it is the picture the variant replaces while drawing.
void WithFader::ValidateStateImage(const std::string& key, const std::string& text, const std::string& mainText,
                                   const std::string& name)
{
    if (text.empty())
        return;
    if (mainText.empty())
        CORVANE_THROW("Fader " + name + " needs a fader-image to have a " + key);
    if (!GetSlider().SetImage(key, text, true))
        CORVANE_THROW("Fader hover image " + text + " doesn't exists.");
}

// Passes when nothing is stored under the key. Otherwise both dimensions must match exactly: a 20
// by 41 variant of a 20 by 40 main image throws. Draw stretches whichever image it picks into the
// same marker rectangle, so a different size would look distorted.
void WithFader::CheckImageSize(const std::string& key, const std::string& text, int width, int height) const
{
    if (!GetSlider().HasImage(key))
        return;
    int w = 0;
    int h = 0;
    if (!GetSlider().GetImageSize(key, w, h))
        CORVANE_THROW("Can't get size of image: " + text);
    if (w != width || h != height)
        CORVANE_THROW("The sizes of images fader-image and " + key + " do not match");
}

// The order matters. Image names and size are read first because validation depends on them, and
// the size may then be derived from the loaded image. Later reads mostly pass the member's current
// value as the default, so an absent attribute keeps it. A throw part way leaves the members
// assigned so far as they are.
void WithFader::SetAttributes(XmlNode& node, const std::string& name, SShared& context)
{
    const FeatureAttributeReader r(node, context);
    mComponentName = name;
    ISlider& slider = GetSlider();

    const std::string image = r.Text("fader-image", "");
    const std::string hover = r.Text("fader-image-hover", "");
    const std::string disabled = r.Text("fader-image-disabled", "");
    mMainImageText = image;
    mFaderSize = r.Float("fader-size", 0.0f);
    mMoustacheBoxExternalSize = r.Float("fader-moustache-box-external-size", 0.0f);
    mShape = static_cast<std::int32_t>(ParseShape(r.Text("fader-shape", "rectangle"), name));

    ValidateMainImage(image, name);
    ValidateStateImage(kHoverImageKey, hover, image, name);
    ValidateStateImage(kDisabledImageKey, disabled, image, name);
    // Size 0 means the length comes from the image. ValidateMainImage has already thrown if there
    // was no image text either, so there is an image to measure here. With an explicit size this
    // block, including its comparison of the variants, is skipped.
    if (mFaderSize == 0.0f)
    {
        int w = 0;
        int h = 0;
        if (!slider.GetImageSize(kImageKey, w, h))
            CORVANE_THROW("Can't get size of image: " + image);
        CheckImageSize(kHoverImageKey, hover, w, h);
        CheckImageSize(kDisabledImageKey, disabled, w, h);
        // The length runs along the travel: a 24 by 60 image gives 24 on a horizontal slider and
        // 60 otherwise.
        mFaderSize = static_cast<float>(slider.mHorizontal == 1 ? w : h);
    }

    mFaderColor = r.Colour("fader-color", mFaderColor);
    // Must follow the read of fader-color, which is its default. Without its own value the hover
    // colour equals the normal one, and hovering changes no fill.
    mFaderHoverColor = r.Colour("fader-hover-color", mFaderColor);
    mJumpToMouse = r.Bool("jump-to-mouse", mJumpToMouse);
    const float glowSize = r.Float("fader-glow-size", -1.0f);
    // Here -1 stands for an absent attribute. Giving a glow size also turns the glow on, but only
    // as the default for the fader-glow read below: size 10 alone glows at 10, while size 10 with
    // fader-glow set to false stores 10 and does not glow.
    if (glowSize != -1.0f)
    {
        mGlowSize = glowSize;
        mGlow = true;
    }
    else
        mGlowSize = 17.0f;
    mGlow = r.Bool("fader-glow", mGlow);
    mHoverSizeRatio = r.Float("fader-hover-size-ratio", mHoverSizeRatio);
    mCornersSize = r.Float("fader-corners-size", mCornersSize);
    mWithText = r.Bool("fader-with-text", mWithText);
    mWithStaticText = r.Bool("fader-with-static-text", mWithStaticText);
    // Both options write into the one label that DrawShape centres on the fader, so they exclude
    // each other.
    if (mWithText && mWithStaticText)
        CORVANE_THROW(name + ": cannot have both fader-display-text and fader-display-static-text.");
    mEnableHitTest = r.Bool("enable-hit-test", mEnableHitTest);
    mHitBoxExpand = r.Float("fader-hit-box-expand", mHitBoxExpand);
    mBorderThickness = r.Float("fader-border-thickness", mBorderThickness);
    mBorderColor = r.Colour("fader-border-color", mBorderColor);
    mHoverBorderThickness = r.Float("fader-hover-border-thickness", mHoverBorderThickness);
    mHoverBorderColor = r.Colour("fader-hover-border-color", mHoverBorderColor);
    mShadowColor = r.Colour("fader-shadow-color", juce::Colour(0xFF000000u));
    mShadowSize = r.Float("fader-shadow-size", 0.0f);
    mShadowX = r.Float("fader-shadow-x", 0.0f);
    mShadowY = r.Float("fader-shadow-y", 0.0f);
    // Negative padding is raised to 0, so -3 becomes 0 and the body is not pushed outside its
    // marker rectangle.
    mPaddingWidth = std::max(0, r.Int("fader-padding-width", 0));
    mPaddingHeight = std::max(0, r.Int("fader-padding-height", 0));

    // An explicit drag-release-pos on the node is left alone, and only then can the fader be told
    // to override it during a drag. Without one, the slider's mode is chosen here from
    // mAutomaticResetMs, which must therefore be set before this runs: -1 selects Value, any other
    // number Middle.
    if (r.Has("drag-release-pos"))
        mForceDragReleasePos = r.Bool("fader-force-drag-release-pos", mForceDragReleasePos);
    else
        slider.mDragReleasePos = static_cast<std::int32_t>(slider.mAutomaticResetMs == -1 ? DragReleasePos::Value
                                                                                          : DragReleasePos::Middle);
    RegisterSlots();
    ReadArrowAttributes(r);
    mTooltipTracking = r.Bool("fader-tooltip-tracking", mTooltipTracking);
}

// With both display flags off it returns before the font lookup, so font, size, colour, icons and
// spacing keep their current values.
void WithFader::ReadArrowAttributes(const FeatureAttributeReader& r)
{
    mDisplayArrows = r.Bool("fader-display-arrows", mDisplayArrows);
    mDisplayArrowsHoverOnly = r.Bool("fader-display-arrows-hover-only", mDisplayArrowsHoverOnly);
    if (!mDisplayArrows && !mDisplayArrowsHoverOnly)
        return;
    mArrowsFont = ZFont::GetInstance().GetFont(r.Text("fader-arrows-font", LookAndFeelNames::kIconFontFile));
    mArrowsSize = r.Float("fader-arrows-size", mArrowsSize);
    mArrowsColor = r.Colour("fader-arrows-color", mArrowsColor);
    mArrowNextIcon = r.Text("fader-arrow-next-icon", kNextIcon);
    mArrowPrevIcon = r.Text("fader-arrow-prev-icon", kPrevIcon);
    mArrowsSpacing = r.Float("fader-arrows-spacing", mArrowsSpacing);
}

// Replaces one image at run time, for the slots and the descriptor's setters alike. The new image
// has to be stored before its size can be read, so the previous state is remembered first and put
// back if the size check fails.
void WithFader::SetImageChecked(const std::string& key, const std::string& text)
{
    ISlider& slider = GetSlider();
    const bool had = slider.HasImage(key);
    const std::string previous = had ? slider.GetImageName(key) : std::string();
    // If there was no image before, undoing means removing the new one, not storing an empty name.
    const auto restore = [&] {
        if (had)
            slider.SetImage(key, previous, false);
        else
            slider.RemoveImage(key);
    };
    if (key == kImageKey)
        ValidateMainImage(text, mComponentName);
    else
        ValidateStateImage(key, text, mMainImageText, mComponentName);
    // Only a state image is compared, and only when there is a main image to compare it with.
    if (key == kImageKey || !slider.HasImage(kImageKey))
        return;
    int w = 0;
    int h = 0;
    if (!slider.GetImageSize(kImageKey, w, h))
        return;
    try
    {
        CheckImageSize(key, text, w, h);
    }
    catch (...)
    {
        // The slider gets its earlier image back before the error travels on. The rethrow also
        // skips the Repaint that callers issue after this method.
        restore();
        throw;
    }
}

// Each slot changes one member or image and then repaints. The lambdas capture this, so the
// feature has to outlive the slots registered on the slider.
void WithFader::RegisterSlots()
{
    ISlider& slider = GetSlider();
    const auto colourSlot = [this, &slider](const char* slotName, juce::Colour WithFader::*member) {
        slider.RegisterSlot<void(const std::string&)>(slotName, [this, member](const std::string& text) {
            // The text is converted before the assignment, so if conversion throws, the old colour
            // stays and no repaint is requested.
            this->*member = HexColourOrThrow(text);
            GetSlider().Repaint();
        });
    };
    colourSlot("SetFaderColor", &WithFader::mFaderColor);
    colourSlot("SetFaderHoverColor", &WithFader::mFaderHoverColor);
    colourSlot("SetFaderBorderColor", &WithFader::mBorderColor);
    colourSlot("SetFaderHoverBorderColor", &WithFader::mHoverBorderColor);
    // The key is captured as a bare pointer, which works because the three key constants point to
    // string literals that live as long as the program.
    const auto imageSlot = [this, &slider](const char* slotName, const char* key) {
        slider.RegisterSlot<void(const std::string&)>(slotName, [this, key](const std::string& text) {
            SetImageChecked(key, text);
            GetSlider().Repaint();
        });
    };
    imageSlot("SetFaderImage", kImageKey);
    imageSlot("SetFaderImageHover", kHoverImageKey);
    imageSlot("SetFaderImageDisabled", kDisabledImageKey);
}

// It is static, so it works on no particular fader: the position is handed on with each entry, and
// FeatureOf uses it to find the WithFader inside a given holder. Images need their own getter and
// setter because the slider stores them, while the other entries are plain pointers to members.
void WithFader::Describe(AttributesDescription& d, std::size_t at)
{
    using FeatureAttributes::AddMember;
    const auto image = [&](const char* key) {
        AttributesHolder::AddStringAttribute(
            d, key,
            [key](const AttributesHolder& h) {
                // The reference cast throws std::bad_cast if the holder is not an ISlider.
                return dynamic_cast<const ISlider&>(h).GetImageName(key);
            },
            [at, key](AttributesHolder& h, const std::string& text) {
                // Goes through the same check and rollback as the slots, so a rejected image
                // throws before the repaint.
                FeatureAttributes::FeatureOf<WithFader>(h, at).SetImageChecked(key, text);
                dynamic_cast<ISlider&>(h).Repaint();
            });
    };
    image(kImageKey);
    image(kHoverImageKey);
    image(kDisabledImageKey);
    AddMember(d, at, "fader-size", AttributeType::kDouble, &WithFader::mFaderSize, 0.0, true);
    AddMember(d, at, "fader-moustache-box-external-size", AttributeType::kDouble,
              &WithFader::mMoustacheBoxExternalSize, 0.0, true);
    // The member is an integer while the attribute is a word, so a parser converts it: "circle"
    // becomes 1. The holder text takes the place of the component name in the error message.
    AddMember(d, at, "fader-shape", AttributeType::kInt, &WithFader::mShape, 0, true,
              [](std::string_view text, std::string_view holder) {
                  return AttributeValue(static_cast<int>(ParseShape(std::string(text), std::string(holder))));
              });
    AddMember(d, at, "fader-hover-size-ratio", AttributeType::kDouble, &WithFader::mHoverSizeRatio, 1.0, true);
    AddMember(d, at, "fader-color", AttributeType::kColour, &WithFader::mFaderColor, juce::Colour(0x00000000u), true);
    AddMember(d, at, "fader-border-color", AttributeType::kColour, &WithFader::mBorderColor,
              juce::Colour(0x00000000u), true);
    AddMember(d, at, "fader-hover-border-color", AttributeType::kColour, &WithFader::mHoverBorderColor,
              juce::Colour(0x00000000u), true);
    AddMember(d, at, "fader-glow", AttributeType::kBool, &WithFader::mGlow, false, true);
    AddMember(d, at, "fader-glow-size", AttributeType::kDouble, &WithFader::mGlowSize, 17.0, true);
    AddMember(d, at, "fader-border-thickness", AttributeType::kDouble, &WithFader::mBorderThickness, 0.0, true);
    AddMember(d, at, "fader-hover-border-thickness", AttributeType::kDouble, &WithFader::mHoverBorderThickness, 0.0,
              true);
    AddMember(d, at, "fader-corners-size", AttributeType::kDouble, &WithFader::mCornersSize, 0.0, true);
    AddMember(d, at, "jump-to-mouse", AttributeType::kBool, &WithFader::mJumpToMouse, true, true);
    AddMember(d, at, "fader-with-text", AttributeType::kBool, &WithFader::mWithText, false, true);
    AddMember(d, at, "enable-hit-test", AttributeType::kBool, &WithFader::mEnableHitTest, false, true);
    AddMember(d, at, "fader-padding-width", AttributeType::kInt, &WithFader::mPaddingWidth, 0, true);
    AddMember(d, at, "fader-padding-height", AttributeType::kInt, &WithFader::mPaddingHeight, 0, true);
    AddMember(d, at, "fader-display-arrows", AttributeType::kBool, &WithFader::mDisplayArrows, false, true);
    AddMember(d, at, "fader-display-arrows-hover-only", AttributeType::kBool, &WithFader::mDisplayArrowsHoverOnly,
              false, true);
    AddMember(d, at, "fader-arrows-size", AttributeType::kDouble, &WithFader::mArrowsSize, -1.0, true);
    AddMember(d, at, "fader-arrows-color", AttributeType::kColour, &WithFader::mArrowsColor,
              juce::Colour(0xFFFFFFFFu), true);
    AddMember(d, at, "fader-arrow-next-icon", AttributeType::kString, &WithFader::mArrowNextIcon,
              std::string(kNextIcon), true);
    AddMember(d, at, "fader-arrow-prev-icon", AttributeType::kString, &WithFader::mArrowPrevIcon,
              std::string(kPrevIcon), true);
    AddMember(d, at, "fader-arrows-spacing", AttributeType::kDouble, &WithFader::mArrowsSpacing, 0.0, true);
    AddMember(d, at, "fader-hit-box-expand", AttributeType::kDouble, &WithFader::mHitBoxExpand, 0.0, true);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
