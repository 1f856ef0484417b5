// Construction and copying, the colours of the toolkit's colour ids, the
// numeric and text settings, and the three fonts.

#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"

#include "jucecorvanelib/src/graphics/LookAndFeelNames.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/graphics/ZFont.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <array>

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** A colour id and the colour a new look and feel gives it: a palette name,
    else the literal ARGB value. */
struct ColourIdDefault
{
    int id;
    // When a name is given here argb is never read, which is why the palette rows of the table
    // carry 0 there.
    const char* paletteName;
    juce::uint32 argb;
};

// In the order they are applied; the combo box's background, text, button
// and arrow ids keep the toolkit's colours until a description sets them.
constexpr std::array<ColourIdDefault, 25> kColourIdDefaults{{
    {juce::PopupMenu::backgroundColourId, "popupmenu-bg", 0},
    {juce::PopupMenu::headerTextColourId, "popupmenu-header-color", 0},
    {juce::PopupMenu::textColourId, "popupmenu-text", 0},
    {juce::PopupMenu::highlightedBackgroundColourId, "popupmenu-active-bg", 0},
    {juce::PopupMenu::highlightedTextColourId, "popupmenu-active-text", 0},
    {LookAndFeelNames::kPopupMenuSeparatorColourId, "popupmenu-separator-color", 0},
    {juce::ScrollBar::backgroundColourId, "scrollbar-bg", 0},
    {juce::ScrollBar::thumbColourId, "scrollbar-thumb", 0},
    {juce::TextButton::buttonColourId, nullptr, 0xFF111111u},
    {juce::TextButton::textColourOffId, nullptr, 0xFFFFFFFFu},
    {juce::TextButton::textColourOnId, nullptr, 0xFF99B9E7u},
    {juce::ComboBox::outlineColourId, nullptr, 0x00000000u},
    {juce::Label::textColourId, nullptr, 0xFFD3D3D3u},
    {juce::TextEditor::backgroundColourId, nullptr, 0xFF000000u},
    {juce::TextEditor::outlineColourId, nullptr, 0xFF808080u},
    {juce::TextEditor::focusedOutlineColourId, nullptr, 0xFFD3D3D3u},
    {juce::TextEditor::shadowColourId, nullptr, 0xFF555555u},
    {juce::TextEditor::highlightColourId, nullptr, 0xFFFFFFFFu},
    {juce::TextEditor::highlightedTextColourId, nullptr, 0xFF000000u},
    {juce::TextEditor::textColourId, nullptr, 0xFFFFFFFFu},
    {juce::CaretComponent::caretColourId, nullptr, 0xFFFFFFFFu},
    {juce::TooltipWindow::backgroundColourId, nullptr, 0xFF103D6Au},
    {juce::TooltipWindow::textColourId, nullptr, 0xFFD3D3D3u},
    {juce::TooltipWindow::outlineColourId, nullptr, 0xFF9AE6FFu},
    {juce::Slider::textBoxOutlineColourId, nullptr, 0x00000000u},
}};

/** The window close glyph of the maker's font. */
constexpr juce::juce_wchar kCloseGlyph = 0xE905;
// Serves both as the side of the square bounding box and as the font height, so the two must
// change together for the glyph to keep filling its box.
constexpr float kCloseGlyphSize = 60.0f;

// Used where a failed font is replaced instead of reported to the caller. Nothing here remembers a
// failure, so a font that keeps failing is logged again on each request.
void LogFontFailure(const CException& e)
{
    CLOG("description", CLog::kError, e.what());
}
} // namespace

BaseLookAndFeel::BaseLookAndFeel(std::string name) : mName(std::move(name))
{
    setUsingNativeAlertWindows(true);
    // Virtual dispatch does not reach a derived override during construction; the qualified name
    // makes that visible. A derived class with its own colours has to apply them in its own
    // constructor.
    BaseLookAndFeel::ApplyColours();
    // Each known setting gets an entry up front, so the getters' fallback values are met only for
    // names outside these lists.
    for (const LookAndFeelNames::NumericSetting& setting : LookAndFeelNames::kNumericSettings)
        mNumericConstants.emplace(setting.name, setting.defaultValue);
    for (const std::string_view key : LookAndFeelNames::kTextSettings)
        mTextConstants.emplace(key, std::string());

    // The plug-in must come up even when the maker's font file is missing:
    // the glyph then shows in the default font.
    const juce::Font glyphFont = BrandFontOrDefault();
    // Matched by index with the glyph array below: white for the normal state, then darker steps
    // for hover and pressed. Both arrays and the loop's count of 3 have to stay in step.
    const juce::Colour colours[] = {juce::Colours::white, juce::Colours::white.darker(0.3f),
                                    juce::Colours::white.darker(0.6f)};
    juce::DrawableText* glyphs[] = {&mCloseGlyph, &mCloseGlyphOver, &mCloseGlyphDown};
    for (std::size_t i = 0; i < 3; ++i)
    {
        juce::DrawableText& glyph = *glyphs[i];
        // Passing false leaves the drawable's own font height and scale untouched, so the height
        // is set separately below.
        glyph.setFont(glyphFont, false);
        // The three points are the top left, top right and bottom left corners; the fourth follows
        // from them as (60, 60).
        glyph.setBoundingBox(juce::Parallelogram<float>(
            juce::Point<float>(0.0f, 0.0f), juce::Point<float>(kCloseGlyphSize, 0.0f),
            juce::Point<float>(0.0f, kCloseGlyphSize)));
        glyph.setFontHeight(kCloseGlyphSize);
        glyph.setText(juce::String::charToString(kCloseGlyph));
        glyph.setColour(colours[i]);
    }
}

// The delegated constructor runs to its end first, so this body only overwrites a complete set of
// defaults. Colour ids outside the copied list keep their built-in colours, and the close glyphs
// are built anew instead of being taken from the source.
BaseLookAndFeel::BaseLookAndFeel(std::string name, const juce::LookAndFeel& source)
    : BaseLookAndFeel(std::move(name))
{
    // The check comes first because the toolkit's findColour asserts in debug builds when an id
    // has no colour.
    for (const int id : CopiedLookAndFeelColourIds)
        setColour(id, source.isColourSpecified(id) ? source.findColour(id) : juce::Colours::black);
    // The pointer form of the cast yields null for a plain toolkit look and feel, and the default
    // settings then stay in place.
    if (const auto* base = dynamic_cast<const BaseLookAndFeel*>(&source))
    {
        mUseToolkitToggleButtons = base->mUseToolkitToggleButtons;
        mNumericConstants = base->mNumericConstants;
        mTextConstants = base->mTextConstants;
        mPopupMenuFont = base->mPopupMenuFont;
    }
}

BaseLookAndFeel::~BaseLookAndFeel() = default;

// Overwrites whatever the listed ids hold, so calling it later discards colours a description gave
// them; ids not in the table are left alone.
void BaseLookAndFeel::ApplyColours()
{
    for (const ColourIdDefault& entry : kColourIdDefaults)
    {
        // The top byte of a literal is its alpha: 0xFF111111 is an opaque dark grey, while
        // 0x00000000 is fully transparent and so hides an outline.
        setColour(entry.id, entry.paletteName != nullptr ? ZColour::GetInstance().GetColour(entry.paletteName)
                                                         : juce::Colour(entry.argb));
    }
}

float BaseLookAndFeel::GetNumericConstant(std::string_view key) const
{
    // The map's transparent comparator lets the string_view be looked up without building a
    // temporary string.
    const auto found = mNumericConstants.find(key);
    return found != mNumericConstants.end() ? found->second : 0.0f;
}

std::string BaseLookAndFeel::GetTextConstant(std::string_view key) const
{
    const auto found = mTextConstants.find(key);
    return found != mTextConstants.end() ? found->second : std::string();
}

juce::Font BaseLookAndFeel::GetFontAwesomeFont()
{
    try
    {
        return ZFont::GetInstance().GetFont(std::string(LookAndFeelNames::kIconFontFile));
    }
    catch (const CException& e)
    {
        LogFontFailure(e);
        return juce::Font(15.0f, juce::Font::plain);
    }
}

juce::Font BaseLookAndFeel::GetDefaultFont()
{
    // Read before the try block because the fallback font needs the same height.
    const float pointHeight = GetNumericConstant(LookAndFeelNames::kPopupMenuItemHeight);
    try
    {
        // withPointHeight returns a resized copy and does not alter the font it is called on.
        return ZFont::GetInstance().GetFont(std::string(LookAndFeelNames::kTextFontFile)).withPointHeight(pointHeight);
    }
    catch (const CException& e)
    {
        LogFontFailure(e);
        return juce::Font().withPointHeight(pointHeight);
    }
}

juce::Font BaseLookAndFeel::GetBrandFont()
{
    return ZFont::GetInstance().GetFont(std::string(LookAndFeelNames::kMakerFontFile));
}

// During construction the virtual call below resolves to this class's GetBrandFont; afterwards a
// derived override is used, and its CException is caught here as well. Other exception types pass
// through.
juce::Font BaseLookAndFeel::BrandFontOrDefault()
{
    try
    {
        return GetBrandFont();
    }
    catch (const CException& e)
    {
        LogFontFailure(e);
        return juce::Font();
    }
}

void BaseLookAndFeel::SetPopupMenuFont(const juce::Font& font)
{
    mPopupMenuFont = font;
}

// Starts from the default font and not from the current menu font, so calls do not compound: a
// scale of 1.5 applied twice still gives 1.5 times the default height. The result is stored, so a
// later change of the item height setting shows only after another call.
void BaseLookAndFeel::SetFontScale(float scale)
{
    juce::Font font = GetDefaultFont();
    font.setHeight(font.getHeight() * scale);
    SetPopupMenuFont(font);
}

} // namespace Corvane::JuceCorvaneLib
