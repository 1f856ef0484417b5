// Selecting a resolution: the size parameter, the image folder for the
// screen, the scale, the root's size and the look and feel, the listeners.
#include "jucecorvanelib/src/DeclarativeUI/IResolutionView.h"
#include "jucecorvanelib/src/DeclarativeUI/IWindowResizer.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/TextChecks.h"

#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"
#include "jucecorvanelib/src/graphics/ZLookAndFeel.h"

#include "basictools/log/CLog.h"

#include <algorithm>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{
namespace
{
/** The percentage of a text such as "90%": the integer before its last
    character; empty when that is no integer an int holds. */
std::optional<int> ReadPercent(const std::string& text)
{
    // Guards the subtraction below, which would wrap around for an empty text.
    if (text.empty())
        return std::nullopt;
    return ReadIntegerText(text.substr(0, text.size() - 1));
}

// Empty when no display is found, in which case SelectImageResolution leaves the image folder as
// it is.
std::optional<double> DesktopDisplayScale(juce::Point<int> position)
{
    const juce::Displays::Display* display =
        juce::Desktop::getInstance().getDisplays().getDisplayForPoint(position, false);
    if (display == nullptr)
        return std::nullopt;
    return display->scale;
}

void LogInvalidName(const std::string& name)
{
    CLOG_LOCATED("gui", CLog::kError, "Resolution ", name, " Invalid name, should be of type 90% ");
}
} // namespace

// Returns the list's size when no name matches, so callers must compare before indexing. Of two
// equal names the first is found.
std::size_t UIBuilder::FindResolution(const std::string& name) const
{
    const auto& list = mContext.resolutions;
    return static_cast<std::size_t>(
        std::find_if(list.begin(), list.end(), [&name](const SShared::Resolution& r) { return r.name == name; }) -
        list.begin());
}

// An id of -1 means that no size parameter was declared. The controller is created on first need,
// and the result may still be null if that fails.
IParameterController* UIBuilder::GetSizeController()
{
    if (mContext.sizeParamId == -1)
        return nullptr;
    if (mSizeController == nullptr)
        mSizeController = CreateParameterController(mContext.sizeParamId, nullptr, nullptr);
    return mSizeController.get();
}

// Applies a resolution in a fixed order: size parameter, image folder, root size, resizer buttons,
// listeners. A call that arrives while one is running, for instance from a listener, is ignored.
void UIBuilder::SetResolution(const std::string& name)
{
    if (mResolutionBusy)
        return;
    auto* view = dynamic_cast<IResolutionView*>(mRootComponent);
    // Cleared on every exit, so that a failed selection never blocks the next.
    struct BusyScope
    {
        BusyScope(bool& busy, IResolutionView* view) : mBusy(busy), mView(view)
        {
            mBusy = true;
            if (mView != nullptr)
                mView->SetResolutionChanging(true);
        }
        // The view is told before the flag is cleared, so a selection it might start in response
        // is still ignored.
        ~BusyScope()
        {
            if (mView != nullptr)
                mView->SetResolutionChanging(false);
            mBusy = false;
        }
        bool& mBusy;
        IResolutionView* mView;
    } scope(mResolutionBusy, view);

    // Set before the steps below, because they look the resolution up again by this name.
    mContext.currentResolution = name;
    const auto& list = mContext.resolutions;
    const std::size_t found = FindResolution(name);
    // For an unknown name the root takes the last resolution's size, and the scale and the
    // listeners are left alone. An empty name does the same without an error in the log.
    if (found == list.size())
    {
        if (!name.empty())
            CLOG_LOCATED("gui", CLog::kError, "Resolution ", name, " not found in UIBuilder");
        if (!list.empty() && mRootComponent != nullptr)
            mRootComponent->SetSize(list.back().w, list.back().h);
        return;
    }
    if (mContext.slotIndex == 0)
        if (IParameterController* size = GetSizeController())
        {
            const int count = size->GetNbItems();
            const auto index = static_cast<float>(found);
            // Spreads the list positions over 0 to 1: with 5 items, index 2 gives 0.5. A parameter
            // with a single item gives 0 instead of a division by zero.
            const float target = count > 1 ? index / static_cast<float>(count - 1) : 0.0f;
            // Reports a change only if the value really differs.
            if (size->GetValue() != target)
                size->OnGuiValueChanged(target, false);
        }
    // The images are chosen before the root is resized, so that whatever the resize sets off
    // already finds the right folder.
    SelectImageResolution();
    UpdateRootCompSize();
    for (SmartComponent* button : windowResizerButtons)
        if (auto* resizer = dynamic_cast<IWindowResizer*>(button))
            resizer->ReapplyResize();
    // Runs over a copy, so a listener may add or remove itself during the call without breaking
    // the loop.
    for (IResolutionListener* listener : std::vector<IResolutionListener*>(mResolutionListeners))
        listener->OnResolutionChanged();
}

// The scale is measured against the last resolution: 75% with a last entry of 150% gives 0.5. Name
// errors are logged and leave everything unchanged.
void UIBuilder::UpdateRootCompSize()
{
    const auto& list = mContext.resolutions;
    const std::size_t index = FindResolution(mContext.currentResolution);
    if (index == list.size())
        return;
    const SShared::Resolution* current = &list[index];
    const std::optional<int> percent = ReadPercent(current->name);
    if (!percent)
    {
        LogInvalidName(current->name);
        return;
    }
    // Root size, view scale and font scale are set by the main build alone; a slot stops after
    // checking the name.
    if (mContext.slotIndex != 0)
        return;
    const std::optional<int> reference = ReadPercent(list.back().name);
    // The reference is the divisor below, so a last entry of "0%" is refused like an unreadable
    // one.
    if (!reference || *reference == 0)
    {
        LogInvalidName(list.back().name);
        return;
    }
    mContext.uiScale = static_cast<float>(*percent) / static_cast<float>(*reference);
    if (auto* view = dynamic_cast<IResolutionView*>(mRootComponent))
        view->SetViewScale(mContext.uiScale);
    if (mRootComponent != nullptr)
        mRootComponent->SetSize(current->w, current->h);
    ZLookAndFeel::GetInstance().SetFontScale(mContext.uiScale);
}

// Picks the first folder with enough pixels for the screen. If the display scale is unknown or not
// positive, the earlier choice stays.
void UIBuilder::SelectImageResolution()
{
    const auto& list = mContext.resolutions;
    const std::size_t index = FindResolution(mContext.currentResolution);
    if (index == list.size())
        return;
    const SShared::Resolution* current = &list[index];
    const std::optional<int> percent = ReadPercent(current->name);
    if (!percent)
        return;
    juce::Point<int> position;
    // A root that is neither on the desktop nor inside a parent has its own position taken.
    // Without a root the point stays at 0, 0.
    if (mRootComponent != nullptr)
        position = mRootComponent->isOnDesktop() || mRootComponent->getParentComponent() != nullptr
                       ? mRootComponent->getScreenPosition()
                       : mRootComponent->getPosition();
    // A source set on the builder takes the place of the desktop lookup.
    const std::optional<double> scale =
        mDisplayScaleSource ? mDisplayScaleSource(position) : DesktopDisplayScale(position);
    if (!scale || *scale <= 0.0)
        return;
    // On a display of scale 2, k is 0.5. For a 100% resolution, a 150% folder yields 75 and is
    // passed over, while a 200% folder yields 100 and is taken. The first fit is the smallest only
    // if the list rises.
    const double k = 1.0 / *scale;
    // Used when no folder is large enough.
    const SShared::Resolution* chosen = &list.back();
    for (const SShared::Resolution& resolution : list)
    {
        // A path that is no percentage is skipped rather than failing the selection.
        const std::optional<int> folder = ReadPercent(resolution.path);
        if (folder && k * *folder >= *percent)
        {
            chosen = &resolution;
            break;
        }
    }
    if (mResolutionImageFolders)
        CorvaneImageManager::GetInstance().SetSizePlaceholder(chosen->path);
}

// False at the last resolution, and also when the current name is unknown or the list is empty.
// Adding to i avoids size() - 1, which would wrap for an empty list.
bool UIBuilder::SetNextResolution()
{
    const auto& list = mContext.resolutions;
    const std::size_t i = FindResolution(mContext.currentResolution);
    if (i + 1 >= list.size())
        return false;
    // Passes a copy of the name, which stays valid even if the list changes during the call.
    SetResolution(std::string(list[i + 1].name));
    return true;
}

// An unknown current name counts as one past the end, so stepping back from it selects the last
// resolution.
bool UIBuilder::SetPreviousResolution()
{
    const auto& list = mContext.resolutions;
    const std::size_t i = FindResolution(mContext.currentResolution);
    if (i < 1)
        return false;
    SetResolution(std::string(list[i - 1].name));
    return true;
}

// Prefers the resolution the size parameter stands for, if it fits; otherwise it searches the
// list. Both sides must be strictly smaller than the space given.
void UIBuilder::FitResolution(int width, int height, float widthFactor)
{
    const auto& list = mContext.resolutions;
    if (list.empty())
        return;
    if (IParameterController* size = GetSizeController())
    {
        const int index = size->GetDiscreteIndex();
        // The parameter's items correspond to list positions, but their number may differ, so the
        // index is checked.
        if (index >= 0 && static_cast<std::size_t>(index) < list.size())
        {
            const SShared::Resolution& selected = list[static_cast<std::size_t>(index)];
            if (selected.w < width && selected.h < height)
            {
                SetResolution(std::string(selected.name));
                return;
            }
        }
    }
    // The first entry is the fallback even if it does not fit, so a resolution is always selected.
    const SShared::Resolution* candidate = &list.front();
    // There is no break, so the last fitting entry wins, which is the largest in a rising list.
    // The factor applies to the width only: 1000 with 0.8 admits widths below 800.
    for (const SShared::Resolution& resolution : list)
        if (static_cast<float>(resolution.w) < static_cast<float>(width) * widthFactor && resolution.h < height)
            candidate = &resolution;
    SetResolution(std::string(candidate->name));
}

// Null and repeated entries are ignored, so a listener is called once for each change and one
// removal is enough.
void UIBuilder::AddResolutionListener(IResolutionListener* listener)
{
    if (listener != nullptr &&
        std::find(mResolutionListeners.begin(), mResolutionListeners.end(), listener) == mResolutionListeners.end())
        mResolutionListeners.push_back(listener);
}

// Removing a listener that was never added changes nothing.
void UIBuilder::RemoveResolutionListener(IResolutionListener* listener)
{
    mResolutionListeners.erase(std::remove(mResolutionListeners.begin(), mResolutionListeners.end(), listener),
                               mResolutionListeners.end());
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
