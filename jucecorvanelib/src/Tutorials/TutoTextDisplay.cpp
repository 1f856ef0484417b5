// The tutorial step's texts and images, stacked.
#include "jucecorvanelib/src/Tutorials/TutoTextDisplay.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

#include "basictools/log/CLog.h"

namespace Corvane::JuceCorvaneLib
{

// Turns the items of a tutorial step into child components stacked from the top at full width,
// then sets its own height to the stack. Create reads the styles once; SetStepTexts stores the
// items, and UpdateTexts rebuilds the children from both. UpdateChildrenBounds leads to the same
// rebuild, because each height depends on the current width and scale. Children are deleted and
// remade each time, so a pointer to one must not be kept across a rebuild.
TutoTextDisplay::TutoTextDisplay(const std::string& name, TutoTextStyles styles)
    : SmartComponent(name), mStyles(std::move(styles))
{
}

TutoTextDisplay::~TutoTextDisplay() = default;

std::unique_ptr<TutoTextDisplay> TutoTextDisplay::Create(XmlNode& node, const std::string& name,
                                                         DeclarativeUI::UIBuilder& builder)
{
    return std::make_unique<TutoTextDisplay>(name, ReadTutoTextStyles(node, builder.GetContext(), false));
}

void TutoTextDisplay::SetStepTexts(const std::vector<TutoTextItem>& items)
{
    // A copy is kept because later layout passes rebuild from it, without the caller.
    mItems = items;
    UpdateTexts();
}

void TutoTextDisplay::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    UpdateTexts();
}

void TutoTextDisplay::UpdateTexts()
{
    if (mItems.empty())
        return;
    // Has to precede the loop: a rebuild gives the same names again, such as
    // "TutoTextDisplay_title_0".
    DeleteAllNamedChildren();
    const float scale = GetScale();
    const int width = getWidth();
    int y = 0;
    for (std::size_t i = 0; i < mItems.size(); ++i)
    {
        const TutoTextItem& item = mItems[i];
        // Runs from resized: an unknown kind is skipped, never thrown.
        if (item.style < 0 || static_cast<std::size_t>(item.style) >= mStyles.size())
        {
            CLOG("gui", CLog::kError, "Tutorials - Unknown text kind ", item.style);
            continue;
        }
        const TutoTextStyleRecord& style = mStyles[static_cast<std::size_t>(item.style)];
        auto child = std::make_unique<SmartComponent>("TutoTextDisplay_" +
                                                      std::string(kTutoTextStyleNames[static_cast<std::size_t>(item.style)]) +
                                                      "_" + std::to_string(i));
        if (item.style == kTutoStyleImage)
        {
            child->SetImage("bg-image", "bitmap/tutorials/" + item.text, false);
            int imageWidth = 0;
            int imageHeight = 0;
            const bool sized = child->GetImageSize("bg-image", imageWidth, imageHeight) && imageWidth > 0;
            // Keeps the aspect ratio: an 800 x 400 image in a width of 600 gets height 300. An
            // image without a usable size gets 0 and takes no room.
            const int height = sized ? static_cast<int>(static_cast<double>(imageHeight) * width / imageWidth) : 0;
            child->setBounds(0, y, width, height);
            y += height;
        }
        else
        {
            const float size = scale * style.size;
            const juce::Font font = style.font.withHeight(size);
            // Measured in capitals when they will be shown, since they can wrap differently; the
            // drawable gets the text as written plus a case mode.
            const std::string text = style.upperCase ? juce::String::fromUTF8(item.text.c_str()).toUpperCase().toStdString()
                                                     : item.text;
            const int height = static_cast<int>(
                MeasureTutoText(text, font, static_cast<float>(width), juce::Justification::horizontallyJustified));
            TextDrawable& drawable = child->GetTextDrawable();
            child->SetText(item.text);
            drawable.SetFont(font);
            drawable.SetFontSize(size);
            drawable.SetJustification(juce::Justification::horizontallyJustified);
            drawable.SetLayoutMode(TextDrawable::kMultiLine);
            drawable.SetColour(style.colour);
            drawable.SetCaseMode(style.upperCase ? TextDrawable::kUpperCase : TextDrawable::kAsWritten);
            child->setBounds(0, y, width, height);
            y += height + static_cast<int>(scale * style.textY);
        }
        // A named child is only owned: it is drawn as a child component.
        addAndMakeVisible(*child);
        // Ownership passes on here, so the reference above must be taken before release empties
        // the pointer.
        AddNamedChild(child.release());
    }
    setSize(width, y);
}

} // namespace Corvane::JuceCorvaneLib
