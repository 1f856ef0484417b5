#include "jucecorvanelib/src/widgets/UndoSystemDisplay.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Undo/IUndoSystemGetter.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <algorithm>
#include <climits>
#include <exception>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kEllipsis = "...";

Button* RequiredButton(DeclarativeUI::SmartComponent& owner, const std::string& name)
{
    auto* button = dynamic_cast<Button*>(owner.GetRequiredChild(name, false));
    if (button == nullptr)
        CORVANE_THROW("[UndoSystemDisplay] child " + name + " must be a button");
    return button;
}
} // namespace

UndoSystemDisplay::UndoSystemDisplay(const std::string& name, IUndoSystemGetter* getter,
                                     std::int64_t tooltipMaxLength)
    : SmartComponent(name),
      ISmartComponentListener(name + "_Listener"),
      mGetter(getter),
      mMaxLength(std::max<std::int64_t>(tooltipMaxLength, 0)),
      // Modulo 2^64 as the length is unsigned: 0 keeps every text whole.
      mKeptLength(std::max<std::uint64_t>(static_cast<std::uint64_t>(mMaxLength) - 3u, 3u))
{
}

UndoSystemDisplay::~UndoSystemDisplay()
{
    if (mRegistered && mGetter != nullptr)
        mGetter->RemoveListener(this);
    for (Button* button : {mUndo, mRedo, mShowHistory})
        if (button != nullptr)
            button->RemoveListener(this);
}

std::unique_ptr<UndoSystemDisplay> UndoSystemDisplay::Create(XmlNode& node, const std::string& name,
                                                             DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const double length = XMLUtils::GetComputedAttributeOr("tooltip-max-length", &node, context.GetStyledNode(&node),
                                                           static_cast<double>(kDefaultTooltipMaxLength),
                                                           context.GetDoubleConstants(), INT_MAX);
    return std::make_unique<UndoSystemDisplay>(name, dynamic_cast<IUndoSystemGetter*>(&builder),
                                               static_cast<std::int64_t>(XMLUtils::TruncateToInt(length)));
}

IUndoSystem* UndoSystemDisplay::History() const
{
    return mGetter != nullptr ? mGetter->GetUndoSystem() : nullptr;
}

void UndoSystemDisplay::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    mUndo = RequiredButton(*this, "Undo");
    mRedo = RequiredButton(*this, "Redo");
    mShowHistory = RequiredButton(*this, "ShowHistory");
    for (Button* button : {mUndo, mRedo, mShowHistory})
        button->AddListener(this);
    if (mGetter != nullptr && !mRegistered)
    {
        mGetter->AddListener(this);
        mRegistered = true;
    }
    Refresh();
}

std::string UndoSystemDisplay::LimitTooltip(const std::string& text) const
{
    const auto n = static_cast<std::uint64_t>(text.size());
    if (static_cast<std::int64_t>(n) < mMaxLength)
        return text;
    std::size_t cut = static_cast<std::size_t>(std::min(n, mKeptLength));
    // Back to the start of a character: a tooltip never holds half of one.
    while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u)
        --cut;
    return text.substr(0, cut) + kEllipsis;
}

void UndoSystemDisplay::Refresh()
{
    if (mUndo == nullptr || mRedo == nullptr)
        return;
    IUndoSystem* history = History();
    const bool canUndo = history != nullptr && history->CanUndo();
    const bool canRedo = history != nullptr && history->CanRedo();
    mUndo->setEnabled(canUndo);
    mRedo->setEnabled(canRedo);
    const auto text = [&](Button& button, const char* word, bool possible, std::size_t state) {
        if (!possible || button.GetTooltipSettings().onlyParamName)
            return std::string(word);
        return std::string(word) + " \"" + history->GetTransactionName(state) + "\"";
    };
    const std::size_t position = history != nullptr ? history->GetPosition() : 0;
    mUndo->GetTooltipSettings().text = LimitTooltip(text(*mUndo, "Undo", canUndo, position));
    mRedo->GetTooltipSettings().text = LimitTooltip(text(*mRedo, "Redo", canRedo, position + 1));
}

void UndoSystemDisplay::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    if (component != mUndo && component != mRedo)
        return;
    if (IUndoSystem* history = History())
    {
        // A step that fails must not take the host down with it.
        try
        {
            if (component == mUndo)
                history->Undo();
            else
                history->Redo();
        }
        catch (const std::exception& e)
        {
            CLOG("gui", CLog::kError, getName().toStdString(), ": ", component == mUndo ? "undo" : "redo",
                 " failed: ", e.what());
        }
    }
    static_cast<Button*>(component)->SetToggleState(false);
}

void UndoSystemDisplay::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent*, const juce::MouseEvent&)
{
    Refresh();
}

void UndoSystemDisplay::OnUndoSystemChanged()
{
    Refresh();
}

} // namespace Corvane::JuceCorvaneLib
