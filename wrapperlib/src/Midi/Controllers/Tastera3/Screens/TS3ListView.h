#pragma once

#include "wrapperlib/src/Midi/Controllers/SysexScreen.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/ListScreen.h"

#include <cstddef>
#include <string>

namespace Corvane::WrapperLib
{

/** A scrolling list on the keyboard's display: the encoder moves the
    cursor, its click validates the item under it. T is the items' payload. */
template <typename T>
class TS3ListView : public SysexScreen
{
public:
    using List = TS3Format::ListScreen<T>;

    TS3ListView(std::string title, IOutputHWManager* hardwareManager, std::string listTitle)
        : SysexScreen(std::move(title), hardwareManager), mList([this](const DisplayMessage& message) {
              // The device only shows the list while the screen does.
              if (mReady && IsShowing())
                  SendMessage(message);
          })
    {
        mList.mTitle = std::move(listTitle);
        mList.mActive = true;
        RegisterSignal("CloseRequested", &mCloseRequested);
        RegisterSlot<void(const std::string&)>("SetScreenTitle", [this](const std::string& text) {
            mList.mTitle = text;
            Display(false);
        });
    }

    /** Runs when the item at the position is validated. */
    virtual bool SelectElement(std::size_t index) = 0;

    void UpdateScreenContent(bool display) override
    {
        if (display)
            Display(true);
    }
    void DisplayImpl() override { mList.FullRefresh(); }

    bool HandleEvent(const ControllerEvent& event) override
    {
        if (const auto* turn = std::get_if<EncoderTurnEvent>(&event))
        {
            if (mList.mItems.empty())
                return true;
            const auto last = static_cast<std::int64_t>(mList.mItems.size()) - 1;
            const auto target = std::clamp<std::int64_t>(static_cast<std::int64_t>(mList.mCurrent) + turn->mSteps, 0, last);
            mList.SetCurrent(static_cast<std::size_t>(target));
            return true;
        }
        if (const auto* click = std::get_if<EncoderClickEvent>(&event))
        {
            if (!click->mPressed && !mList.mItems.empty())
                SelectElement(mList.mCurrent);
            return true;
        }
        return false;
    }

    List& GetList() { return mList; }
    const List& GetList() const { return mList; }

    boost::signals2::signal<void()> mCloseRequested;

protected:
    /** Empties the list, cursor on the first line. */
    void ClearItems()
    {
        mList.mItems.clear();
        mList.mCurrent = 0;
        mList.mIconsShown = false;
        mList.mSelected.reset();
    }
    /** Adds items without a refresh per item. */
    template <typename Fill>
    void Rebuild(Fill fill)
    {
        const bool active = mList.mActive;
        mList.mActive = false;
        ClearItems();
        fill();
        mList.mActive = active;
    }

    List mList;
};

} // namespace Corvane::WrapperLib
