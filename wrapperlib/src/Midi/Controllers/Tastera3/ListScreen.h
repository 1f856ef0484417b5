/*
 * Keeps a list with its cursor and works out the fewest messages that bring the display's
 * seven-line window up to date. SetCurrent moves the cursor and passes the old and new positions
 * to ScrollMsg, which compares the two windows and sends added lines, a bare position or a full
 * redraw. The message builders only compose; sending goes through mSend.
 */
#pragma once

#include "basictools/log/CLog.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/TS3Format.h"

#include <boost/signals2/signal.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Corvane::WrapperLib::TS3Format
{

/** The model of one list on the keyboard's display and the builder of its
    messages. The keyboard keeps the seven lines it was sent, so a cursor
    move adds single lines above or below, and only a long jump resends the
    whole window. T is the item's payload (an action for menus). */
template <typename T>
class ListScreen
{
public:
    using SendFunction = std::function<void(DisplayMessage)>;

    struct Item
    {
        std::string mLabel;
        T mPayload{};
        std::optional<std::uint16_t> mIcon;
    };

    static constexpr std::size_t kVisibleLines = 7;

    explicit ListScreen(SendFunction send) : mSend(std::move(send)) {}

    /** Last visible position + 1 for a cursor at p. */
    std::size_t WindowEnd(std::size_t p) const { return std::min(mItems.size(), std::max<std::size_t>(p, 3) + 4); }
    // With 20 items a cursor at 10 shows 7 to 13, three lines either side. At 0 it shows 0 to 6
    // and at 19 it shows 13 to 19. Taking the maximum first keeps the unsigned subtraction from
    // wrapping when the list has fewer than seven items.
    std::size_t WindowStart(std::size_t p) const { return std::max(WindowEnd(p), kVisibleLines) - kVisibleLines; }

    // Sends the title, then the window from top to bottom, each line carrying the cursor position.
    // An empty list sends the title alone.
    void FullRefresh()
    {
        if (!mActive)
            return;
        const auto start = WindowStart(mCurrent);
        const auto end = WindowEnd(mCurrent);
        CLOG("controllers", CLog::kDebug, "Visible range [", start, ", ", end, "[");
        mSend(TitleMsg());
        for (auto i = start; i < end; ++i)
            mSend(AppendMsg(i, mItems[i], mCurrent));
    }

    // Expects mCurrent to equal the target already, because the full redraw works from mCurrent
    // and not from the arguments.
    void ScrollMsg(std::size_t from, std::size_t to)
    {
        if (from == to)
            return;
        const auto distance = from > to ? from - to : to - from;
        if (distance >= kVisibleLines)
        {
            FullRefresh();
            return;
        }
        if (to < from)
        {
            const auto startFrom = WindowStart(from);
            const auto startTo = WindowStart(to);
            if (startFrom != startTo && startFrom > 0)
            {
                for (auto j = startFrom; j-- > startTo;)
                    mSend(PrependMsg(j, mItems[j], j + 1 == startFrom ? std::optional<std::size_t>(to) : std::nullopt));
                return;
            }
        }
        else
        {
            const auto endFrom = WindowEnd(from);
            const auto endTo = WindowEnd(to);
            if (endFrom < endTo)
            {
                for (auto i = endFrom; i < endTo; ++i)
                    mSend(AppendMsg(i, mItems[i], i == endFrom ? std::optional<std::size_t>(to) : std::nullopt));
                return;
            }
        }
        CLOG("controllers", CLog::kDebug, "Window unchanged, position ", to);
        // Same message number as an appended line, but with the position field alone, so no line
        // is added.
        TS3Message message(21);
        message.AddField(3, TS3Number{Saturated(to)});
        mSend(TS3MessageLayout(message));
    }

    void SetCurrent(std::size_t position)
    {
        if (position == mCurrent)
            return;
        // An empty list has no last index, and size() - 1 would wrap around.
        if (!mItems.empty())
            position = std::min(position, mItems.size() - 1);
        // Checked again after clamping: with five items and the cursor at 4, a request for 9
        // becomes 4 and must neither send nor signal.
        if (position == mCurrent)
            return;
        const auto old = mCurrent;
        // Stored before ScrollMsg, which may redraw from it; listeners are told last, with the old
        // position first.
        mCurrent = position;
        ScrollMsg(old, position);
        mCurrentChanged(old, position);
    }

    DisplayMessage TitleMsg() const
    {
        // One item with its own icon, or a default icon, is enough to switch the whole list to the
        // other title message.
        const bool sideIcons = mIconsShown || mDefaultItemIcon.has_value();
        TS3Message message(sideIcons ? 40 : 20);
        message.AddField(0, std::string_view(mTitle)).AddField(2, TS3Number{Saturated(mItems.size())});
        if (mTitleIcon)
            message.AddField(1, TS3Byte{*mTitleIcon});
        CLOG("controllers", CLog::kDebug, mTitle, " has side icon: ", mDefaultItemIcon ? 1 : 0);
        return TS3MessageLayout(message);
    }
    DisplayMessage AppendMsg(std::size_t position, const Item& item, std::optional<std::size_t> announce) const
    {
        return ItemMsg(21, position, item, announce);
    }
    DisplayMessage PrependMsg(std::size_t position, const Item& item, std::optional<std::size_t> announce) const
    {
        return ItemMsg(22, position, item, announce);
    }

    /** Adds a menu item; redraws when it lands inside the visible window. */
    void AddItem(Item item)
    {
        if (item.mIcon)
            mIconsShown = true;
        mItems.push_back(std::move(item));
        const auto position = mItems.size() - 1;
        if (mActive && position >= WindowStart(mCurrent) && position < WindowEnd(mCurrent))
            FullRefresh();
    }

    std::string mTitle;
    std::optional<std::uint16_t> mTitleIcon;
    std::optional<std::uint16_t> mDefaultItemIcon;
    std::vector<Item> mItems;
    bool mActive = false;
    bool mIconsShown = false;
    std::optional<std::size_t> mSelected;
    std::size_t mCurrent = 0;
    boost::signals2::signal<void(std::size_t, std::size_t)> mCurrentChanged;

private:
    // Limits counts and positions to 16 bits, so 70000 is sent as 65535 instead of wrapping to a
    // small number.
    static std::uint32_t Saturated(std::size_t value)
    {
        return static_cast<std::uint32_t>(std::min<std::size_t>(value, 0xFFFF));
    }

    // Shared by both line messages, which differ only in their id. An item's own icon wins over
    // the default, and with neither the icon field is left out. The selected mark depends on
    // mSelected, not on the cursor.
    DisplayMessage ItemMsg(std::uint8_t id, std::size_t position, const Item& item, std::optional<std::size_t> announce) const
    {
        TS3Message message(id);
        message.AddField(0, std::string_view(item.mLabel));
        message.AddField(2, TS3Byte{mSelected && *mSelected == position ? 1u : 0u});
        if (const auto icon = item.mIcon ? item.mIcon : mDefaultItemIcon)
            message.AddField(1, TS3Byte{*icon});
        if (announce)
            message.AddField(3, TS3Number{Saturated(*announce)});
        CLOG("controllers", CLog::kDebug, item.mLabel);
        return TS3MessageLayout(message);
    }

    // Called without a check, so the list needs a callable function from construction on.
    SendFunction mSend;
};

} // namespace Corvane::WrapperLib::TS3Format
