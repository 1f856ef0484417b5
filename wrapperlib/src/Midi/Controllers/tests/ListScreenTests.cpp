// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "wrapperlib/src/Midi/Controllers/Tastera3/ListScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>

using namespace Corvane::WrapperLib::TS3Format;

namespace
{

/** A list whose messages are recorded. */
struct RecordedList
{
    std::vector<Bytes> mSent;
    // The callback captures this, so a copied RecordedList would still record into the original.
    // mSent stands first because the callback writes to it.
    ListScreen<std::monostate> mList{[this](Bytes bytes) { mSent.push_back(std::move(bytes)); }};

    explicit RecordedList(std::size_t items)
    {
        mList.mTitle = "T";
        // Items go straight into the vector instead of through AddItem, which would send messages
        // on an active list. mSent therefore starts empty.
        for (std::size_t i = 0; i < items; ++i)
            mList.mItems.push_back({"i" + std::to_string(i), {}, std::nullopt});
        mList.mActive = true;
    }
};

/** A list message decoded by the layout of its id: "21 0=label 2=0 3=4". */
std::string Describe(const Bytes& message)
{
    // A zero byte can be a value as well as an end mark, so the id has to tell which fields are
    // two-byte numbers: field 2 in a title message, field 3 in a line message.
    const bool title = message[0] == 20 || message[0] == 40;
    std::string text = std::to_string(message[0]);
    std::size_t i = 1;
    while (i < message.size())
    {
        const int field = message[i++];
        text += " " + std::to_string(field) + "=";
        if (field == 0)
            while (i < message.size() && message[i] != 0)
                text += static_cast<char>(message[i++]);
        else if ((title && field == 2) || (!title && field == 3))
        {
            // Numbers are sent as two 7-bit halves, high half first: the bytes 1 and 2 read as
            // 130.
            text += std::to_string(message[i] * 128 + message[i + 1]);
            i += 2;
        }
        else
            text += std::to_string(message[i++]);
        // EXPECT is used because ASSERT does not compile in a function that returns a value.
        EXPECT_EQ(message[i], 0) << "field " << field << " not closed";
        ++i;
    }
    return text;
}

std::vector<std::string> Describe(const std::vector<Bytes>& messages)
{
    std::vector<std::string> texts;
    for (const auto& message : messages)
        texts.push_back(Describe(message));
    return texts;
}

} // namespace

// The window is seven lines with the position in the middle, held within the list. From 3 to 4 it
// moves from items 0-6 to 1-7, so only i7 is sent. From 10 to 4 it moves from 7-13 to 1-7, so i6
// down to i1 enter at the top with id 22, and the first of them alone carries the position. Near
// either end the window stands still and just the position goes out.
TEST(ListScreen, ScrollSendsOnlyTheLinesThatEnterTheWindow)
{
    struct Case
    {
        std::size_t from, to;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {0, 1, {"21 3=1"}},
        {0, 2, {"21 3=2"}},
        {0, 3, {"21 3=3"}},
        {17, 19, {"21 3=19"}},
        {3, 4, {"21 0=i7 2=0 3=4"}},
        {10, 4, {"22 0=i6 2=0 3=4", "22 0=i5 2=0", "22 0=i4 2=0", "22 0=i3 2=0", "22 0=i2 2=0",
                 "22 0=i1 2=0"}},
    };
    for (const auto& c : cases)
    {
        // A fresh list for each case, so that no messages carry over from the one before.
        RecordedList list(20);
        list.mList.ScrollMsg(c.from, c.to);
        EXPECT_EQ(Describe(list.mSent), c.expected) << c.from << "->" << c.to;
    }
}

TEST(ListScreen, LongJumpAndShortListsRefreshTheWholeWindow)
{
    // The refresh draws the window of the stored position: 0 when only
    // scrolled, 7 (items 4-10) once the cursor moved there.
    for (const bool moveCursor : {false, true})
    {
        RecordedList list(20);
        if (moveCursor)
            list.mList.SetCurrent(7);
        else
            list.mList.ScrollMsg(0, 7);
        const auto sent = Describe(list.mSent);
        const std::string first = moveCursor ? "4" : "0";
        const std::string last = moveCursor ? "10" : "6";
        const std::string announced = moveCursor ? "7" : "0";
        // One title message and seven lines.
        ASSERT_EQ(sent.size(), 8u);
        EXPECT_EQ(sent[0], "20 0=T 2=20");
        EXPECT_EQ(sent[1], "21 0=i" + first + " 2=0 3=" + announced);
        EXPECT_EQ(sent[7], "21 0=i" + last + " 2=0 3=" + announced);
    }

    RecordedList shortList(3);
    // Set directly, since SetCurrent would send messages of its own. With three items the window
    // starts at 0 and ends early, yet each line still carries position 2.
    shortList.mList.mCurrent = 2;
    shortList.mList.FullRefresh();
    EXPECT_EQ(Describe(shortList.mSent), (std::vector<std::string>{"20 0=T 2=3", "21 0=i0 2=0 3=2",
                                                                   "21 0=i1 2=0 3=2",
                                                                   "21 0=i2 2=0 3=2"}));
}

TEST(ListScreen, InactiveListRefreshesNothingButStillScrolls)
{
    RecordedList list(20);
    list.mList.mActive = false;
    list.mList.FullRefresh();
    EXPECT_TRUE(list.mSent.empty());
    // mActive holds back the full refresh alone. This jump is short enough to scroll, and moves
    // the window from 0-6 to 1-7.
    list.mList.ScrollMsg(0, 4);
    EXPECT_EQ(Describe(list.mSent), std::vector<std::string>{"21 0=i7 2=0 3=4"});
}

TEST(ListScreen, IconsAndSelectionMarkTheirLines)
{
    RecordedList list(4);
    // An icon changes the title's id from 20 to 40 and adds field 1 to each line that has one.
    // Here the default covers all four items, as none has an icon of its own.
    list.mList.mDefaultItemIcon = 9;
    // Shows up as 2=1 on the line of item 2, independently of the position in field 3.
    list.mList.mSelected = 2;
    list.mList.FullRefresh();
    EXPECT_EQ(Describe(list.mSent),
              (std::vector<std::string>{"40 0=T 2=4", "21 0=i0 1=9 2=0 3=0", "21 0=i1 1=9 2=0 3=0",
                                        "21 0=i2 1=9 2=1 3=0", "21 0=i3 1=9 2=0 3=0"}));
}

TEST(ListScreen, SetCurrentClampsAndReportsTheMove)
{
    RecordedList list(5);
    std::vector<std::pair<std::size_t, std::size_t>> moves;
    list.mList.mCurrentChanged.connect([&](std::size_t a, std::size_t b) { moves.emplace_back(a, b); });
    list.mList.SetCurrent(99);
    // The first call was clamped from 99 to 4, the last of five items, so this one moves nothing
    // and must not emit a second signal.
    list.mList.SetCurrent(4);
    EXPECT_EQ(list.mList.mCurrent, 4u);
    EXPECT_EQ(moves, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 4}}));
}

TEST(ListScreen, MenuItemInsideTheWindowRedraws)
{
    std::vector<Bytes> sent;
    ListScreen<std::function<bool()>> recorded([&](Bytes bytes) { sent.push_back(std::move(bytes)); });
    recorded.mActive = true;
    // The item's own icon is enough to switch icons on, which is why the title goes out as 40. The
    // list then holds one item, so the redraw is the title and one line.
    recorded.AddItem({"Save", [] { return true; }, std::uint16_t{3}});
    EXPECT_TRUE(recorded.mIconsShown);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0][0], 40);
    for (int i = 0; i < 7; ++i)
        recorded.AddItem({"x", {}, std::nullopt});
    // Counted after eight items, when the window is already full, so any further message would
    // come from the next AddItem.
    const auto before = sent.size();
    recorded.AddItem({"beyond", {}, std::nullopt}); // position 8 is outside the window 0-6
    EXPECT_EQ(sent.size(), before);
}
