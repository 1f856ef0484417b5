/*
 * Adds a painted title bar and a close button to a top-level panel. Attributes are read into a
 * struct before the window is constructed, so a missing title throws before there is a window. The
 * constructor creates and owns the button; UpdateAfterChildrenLoading places it, passes it to the
 * named children and stores the title height as a share of the window's height. Drawing relies on
 * that ratio, so the bar has no height until loading has run. A click on the button returns
 * through the listener callback and ends in Hide.
 */
#include "jucecorvanelib/src/widgets/panels/ZWindow.h"

#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"
#include "jucecorvanelib/src/graphics/LookAndFeelNames.h"
#include "jucecorvanelib/src/graphics/ZFont.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/ToggleAttributes.h"
#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** The close glyph of the maker font. */
constexpr const char* kCloseGlyph = "\xEE\xA4\x85";

/** The look and feel's maker font, or the default one where it is missing. */
juce::Font MakerFont(juce::LookAndFeel& lookAndFeel)
{
    // A CException from either font source is logged and answered with JUCE's default font, so a
    // missing font does not stop the window from being built.
    try
    {
        if (auto* own = dynamic_cast<BaseLookAndFeel*>(&lookAndFeel))
            return own->GetBrandFont();
        return ZFont::GetInstance().GetFont(std::string(LookAndFeelNames::kMakerFontFile));
    }
    catch (const CException& e)
    {
        CLOG("gui", CLog::kWarning, "window: no maker font: ", e.what());
        return juce::Font();
    }
}
} // namespace

ZWindow::ZWindow(const std::string& name, const DeclarativeUI::WindowAttributes& a)
    : ZTopLevelComponent(name, kCenterOnOpening),
      mTitle(a.title),
      mTitleHeight(a.titleHeight),
      mShowCloseButton(a.showCloseButton),
      mTitleTextX(static_cast<float>(a.titleTextX)),
      mTitleBackgroundColour(a.titleBackgroundColour),
      mTitleTextColour(a.titleTextColour),
      mTitleSeparatorColour(a.titleSeparatorColour)
{
    auto button = std::make_unique<Button>(name + "_Close", false);
    // A size of 0 means automatic: a title height of 60 gives 50, while 26 gives max(16, 40) = 40.
    const int side = a.closeButtonSize != 0 ? a.closeButtonSize : std::max(a.titleHeight - 10, 40);
    button->setSize(side, side);
    ToggleAttributes colours;
    colours.toggleable = false;
    colours.textActive = a.titleTextColour;
    // With a fully transparent title text the hover colour is not taken over, and textHover keeps
    // its default.
    if (a.titleTextColour.getAlpha() != 0)
        colours.textHover = a.closeButtonHoverColour;
    colours.backgroundActive = a.titleBackgroundColour;
    button->SetTextColour(a.titleTextColour);
    button->SetToggleAttributes(colours);
    button->SetFont(MakerFont(getLookAndFeel()), false);
    button->SetText(kCloseGlyph);
    button->SetBackgroundColour(a.titleBackgroundColour);
    button->setVisible(a.showCloseButton);
    mCloseButton = button.get();
    // Unlike addAndMakeVisible, this keeps the visibility set just above. JUCE does not take
    // ownership here, so the unique_ptr is still needed.
    addChildComponent(*button);
    mOwnedCloseButton = std::move(button);
    mCloseButton->AddListener(this);
    SetBackgroundColour(ZColour::GetInstance().GetColour("window-bg"));
    // The argument reads as "hide": 0 shows the button and any other value hides it. The choice is
    // stored too, because UpdateAfterChildrenLoading applies it again.
    RegisterSlot<void(int)>("CloseOrOpenCloseButton", [this](int hide) {
        mShowCloseButton = hide == 0;
        mCloseButton->setVisible(mShowCloseButton);
    });
}

ZWindow::~ZWindow()
{
    // The button is destroyed after this body, whether it is still held by mOwnedCloseButton or
    // already among the named children, so the window stops listening first.
    if (mCloseButton != nullptr)
        mCloseButton->RemoveListener(this);
}

DeclarativeUI::WindowAttributes ZWindow::ReadAttributes(const XmlNode& node, const std::string& name,
                                                        DeclarativeUI::SShared& context)
{
    const NodeReader r = NodeReader::For(node, context);
    DeclarativeUI::WindowAttributes a;
    const std::optional<std::string> title = r.Expanded("window-title");
    if (!title)
        CORVANE_THROW(name + ": Attribute (window-title) required not defined");
    a.title = *title;
    // From here on each attribute falls back to the value the struct already holds, so the
    // defaults live in WindowAttributes.
    a.titleHeight = r.Expression("title-height", a.titleHeight);
    a.showCloseButton = r.Bool("show-close-button", a.showCloseButton);
    a.titleBackgroundColour = r.Colour("title-bg-color").value_or(a.titleBackgroundColour);
    a.titleTextColour = r.Colour("title-text-color").value_or(a.titleTextColour);
    a.titleSeparatorColour = r.Colour("title-separator-color").value_or(a.titleSeparatorColour);
    a.titleTextX = r.Float("title-text-x", static_cast<float>(a.titleTextX));
    a.closeButtonHoverColour = r.Colour("close-button-hover-color").value_or(a.closeButtonHoverColour);
    a.closeButtonSize = r.Int("close-button-size", a.closeButtonSize);
    return a;
}

std::unique_ptr<ZWindow> ZWindow::Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
{
    auto window = std::make_unique<ZWindow>(name, ReadAttributes(node, name, builder.GetContext()));
    // The constructor has already set kCenterOnOpening; the attributes read here can switch it
    // off.
    window->SetTopLevelAttributes(node, name, builder);
    return window;
}

void ZWindow::UpdateAfterChildrenLoading()
{
    // Runs first because it throws when the parent is unsuitable; the button is then still owned
    // by this window.
    ZTopLevelComponent::UpdateAfterChildrenLoading();
    mCloseButton->AttachOpenGLContext();
    mCloseButton->setVisible(mShowCloseButton);
    mCloseButton->GetTextDrawable().SetFontSize(GetTextDrawable().GetInheritedFontSize());
    mCloseButton->SetIgnoreAlphaHit(true);
    // Centres the button in the bar and uses the same gap on the right. With a title height of 60,
    // a button of 50 and a window 400 wide, the margin is 5 and the button sits at x 345, y 5.
    const int margin = (mTitleHeight - mCloseButton->getHeight()) / 2;
    mCloseButton->setBounds(getWidth() - mCloseButton->getWidth() - margin, margin, mCloseButton->getWidth(),
                            mCloseButton->getHeight());
    // Ownership leaves the unique_ptr here, while mCloseButton keeps pointing at the same button.
    // The null test keeps a second run from adding it again.
    if (mOwnedCloseButton != nullptr)
        AddNamedChild(mOwnedCloseButton.release());
    // A title of 40 in a window 400 high gives 0.1, so at a height of 600 the bar is 60. A height
    // of 0 would divide by zero and leaves the ratio as it was.
    if (getHeight() > 0)
        mTitleRatio = static_cast<float>(mTitleHeight) / static_cast<float>(getHeight());
}

void ZWindow::Draw(juce::Graphics& g)
{
    SmartComponent::Draw(g);
    const int bar = GetTitleBarHeight();
    g.setColour(mTitleBackgroundColour);
    g.fillRect(0, 0, getWidth(), bar);
    // An alpha of 0 means no separator. Otherwise the line is one unit high and inset by 16 on
    // both sides, so a width of 400 draws from 16 to 384.
    if (mTitleSeparatorColour.getAlpha() != 0)
    {
        g.setColour(mTitleSeparatorColour);
        g.fillRect(juce::Rectangle<float>(16.0f, static_cast<float>(getHeight()) * mTitleRatio,
                                          static_cast<float>(getWidth()) - 32.0f, 1.0f));
    }
    g.setColour(mTitleTextColour);
    g.setFont(GetTextDrawable().GetFont());
    // A negative text position asks for a centred title; 0 already counts as a left-aligned one.
    if (mTitleTextX < 0.0f)
    {
        g.drawText(mTitle, juce::Rectangle<float>(0.0f, 0.0f, static_cast<float>(getWidth()), static_cast<float>(bar)),
                   juce::Justification::centred, false);
        return;
    }
    // The offset follows the GUI scale: 20 at a scale of 1.5 starts the text at 30, and the text
    // area shrinks by the same 30.
    const int x = static_cast<int>(GetScale() * mTitleTextX);
    g.drawText(mTitle, x, 0, getWidth() - x, bar, juce::Justification::centredLeft, false);
}

void ZWindow::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e)
{
    // The close button hides the window whatever kCloseOnClick says; the base class applies that
    // flag to the backdrop only.
    if (component == mCloseButton)
    {
        Hide();
        return;
    }
    ZTopLevelComponent::onSmartComponentClicked(component, e);
}

} // namespace Corvane::JuceCorvaneLib
