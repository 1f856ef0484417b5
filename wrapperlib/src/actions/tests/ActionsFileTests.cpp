// Reading actions files: the root, includes and their cycles, unknown
// elements, failures part-way, the constants block, and where each kind of
// action is kept.

#include "wrapperlib/src/actions/tests/ActionsTestSupport.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "wrapperlib/src/actions/ActionFileParsingHelper.h"

namespace Corvane::WrapperLib::Test
{
namespace
{
using JuceCorvaneLib::DeclarativeUI::SShared;

// Loads actions files through the base fixture and checks three things: the returned message (""
// for success), the live or loading slot records, and the journal, where "+" entries mark an
// action being made and "-" entries one being destroyed.
class ActionsFileTest : public ActionsTest
{
protected:
    // Counts the general action list alone; locks, links, the samples manager, the limiter and the
    // cache have holders of their own and do not add to it. Slot 1 is the one LoadPart fills.
    std::size_t ActionCount(std::uint32_t slot = 1) { return mController.Live(slot).mActions.size(); }
    /** The stand-ins made since the journal was cleared. */
    Journal Made() const
    {
        // Loading over a filled slot also journals the removal of the earlier actions; dropping
        // those "-" entries lets a test compare just what the new load created, in order.
        Journal made;
        for (const std::string& entry : mController.mJournal)
            if (entry.front() == '+')
                made.push_back(entry);
        return made;
    }
};

// The first text is well formed but has another root name; the second has the right root but an
// element that is never closed. Both report the same message, so an unparsable file looks like one
// without its root.
TEST_F(ActionsFileTest, FilesWithoutARootFailAndAreLoggedWithTheirPath)
{
    for (const char* text : {"<root><param_reseter tag=\"x\"/></root>", "<rootnode><param_reseter tag=\"x\"></rootnode>"})
    {
        SCOPED_TRACE(text);
        const std::string path = mFolder.WriteFile("Bad_actions.xml", text);
        mLog.Clear();
        EXPECT_EQ(Load(1, "Bad"), "Node (rootnode) required not defined ");
        const auto messages = mLog.Messages();
        // The line is matched from its first character up to the opening bracket, so the detail
        // that follows inside the bracket is left open.
        EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [&](const std::string& message) {
            return message.rfind("[XML] Error on parse file " + path + " : Node (rootnode) required not defined (", 0) ==
                   0;
        }));
        EXPECT_TRUE(mLog.Contains("| description | error | [XML] Error on parse file "));
        EXPECT_TRUE(mController.mJournal.empty());
    }
}

// Loading a name that has no actions file succeeds with an empty message and logs no error, yet it
// still empties the slot of what the previous instrument brought.
TEST_F(ActionsFileTest, APartWithoutAnActionsFileLosesItsActionsButKeepsLimiterAndCache)
{
    ASSERT_EQ(LoadPart(R"(<param_reseter tag="r"/>
                          <preset_parameters_lock tag="l"/>
                          <param_linked tag="k"/>
                          <samplesmanager tag="s"/>
                          <poly_limiter tag="p"/>
                          <engine_cache tag="c"/>
                          <param_forcer val="1"><multiple_params param="A"/></param_forcer>)"),
              "");
    // Seven elements were loaded, but just the reseter and the forcer belong to the general list.
    ASSERT_EQ(ActionCount(), 2u);
    mLog.Clear();
    // Clearing after the first load leaves only the removals for the comparison below.
    mController.mJournal.clear();

    EXPECT_EQ(Load(1, "NoSuchInstrument"), "");
    InstrumentSlot& part = mController.Live(1);
    EXPECT_TRUE(part.mActions.empty());
    EXPECT_TRUE(part.mLocks.empty());
    EXPECT_TRUE(part.mLinked.empty());
    EXPECT_EQ(part.mSamplesManager, nullptr);
    EXPECT_NE(part.mPolyLimiter, nullptr);
    EXPECT_NE(part.mEngineCache, nullptr);
    // The order is part of the expectation: actions, locks, links, then the samples manager. The
    // forcer writes no journal entry, so its removal is checked through the parameter value
    // further down.
    EXPECT_EQ(mController.mJournal, (Journal{"-reseter:r", "-lock:l", "-linked:k", "-samples:s"}));
    EXPECT_FALSE(mLog.Contains("| error |"));

    // The removed forcer no longer acts.
    Set("A", 0.4f);
    EXPECT_FLOAT_EQ(Value("A"), 0.4f);
}

// A failing element ends the load with its message; elements before it stay in the slot and
// elements after it are never made.
TEST_F(ActionsFileTest, ElementFailuresEndTheLoadAndKeepWhatWasMade)
{
    struct Case
    {
        const char* body;
        const char* message;
        Journal made;
    };
    // Element names are case-sensitive, so "Param_Forcer" is unknown. In the second case two
    // reseters are made before the forcer without "val" fails, and the third reseter never
    // appears.
    const Case cases[] = {
        {R"(<param_reseter tag="1"/><Param_Forcer/><param_reseter tag="2"/>)", "Unknown action: Param_Forcer",
         {"+reseter:1"}},
        {R"(<param_reseter tag="1"/><param_reseter tag="2"/><param_forcer/><param_reseter tag="3"/>)",
         "ParamForcer: you must specify a val ", {"+reseter:1", "+reseter:2"}},
        // Kinds without a creator are unknown too.
        {R"(<param_splitter/>)", "Unknown action: param_splitter", {}},
        {R"(<array name="x" values="1,2"><param_reseter tag="a"/></array>)",
         "<array> and <replace> nodes are not supported in this context. Use <for> instead.", {}},
        {R"(<xmlfile_actions/>)", "Attribute (filename) required not defined", {}},
    };
    // An empty creator turns "param_splitter" into an unknown element; the other cases do not use
    // that kind.
    mController.mCreators.mParamSplitter = {};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.body);
        mController.mJournal.clear();
        EXPECT_EQ(LoadPart(c.body), c.message);
        EXPECT_EQ(Made(), c.made);
        // This also shows that each load first drops the previous case's actions: the second case
        // leaves two, and the third expects none.
        EXPECT_EQ(ActionCount(), c.made.size());
    }
}

TEST_F(ActionsFileTest, IncludesLandInPlaceWithTheirConstantsAndMissingOnesAreSkipped)
{
    // The included file mixes its own constants with those of the file that includes it: TWICE is
    // worked out from OUTER_N, 4 * 2 = 8, which the journal shows as 8.000000.
    mFolder.WriteFile("inc/more.xml", R"(<rootnode syntax_version="1">
        <constants><string name="INNER" value="in"/><double name="TWICE" value="OUTER_N * 2"/></constants>
        <param_reseter tag="${INNER}-${OUTER}" num="TWICE"/>
    </rootnode>)");
    // The first include names a file that does not exist, which costs a log line but does not fail
    // the load. The second is written with a backslash and still finds inc/more.xml.
    EXPECT_EQ(LoadPart(R"(<constants><string name="OUTER" value="out"/><double name="OUTER_N" value="4"/></constants>
                          <param_reseter tag="first"/>
                          <xmlfile_actions filename="nothing.xml"/>
                          <xmlfile_actions filename="inc\more.xml"/>
                          <param_reseter tag="${INNER}"/>)"),
              "");
    // The journal follows document order, with the included action between its neighbours. The
    // last entry expands INNER, so constants from an include stay visible to the including file
    // afterwards.
    EXPECT_EQ(mController.mJournal, (Journal{"+reseter:first", "+reseter:in-out=8.000000", "+reseter:in"}));
    EXPECT_TRUE(Logged("description", "[XML] Could not get file: nothing.xml"));
}

// Three cycles are covered: an actions file that includes itself, two files that include each
// other, and a constants file that names itself. Each load still succeeds, and the repeated
// include is logged.
TEST_F(ActionsFileTest, IncludeCyclesAreSkippedWithALine)
{
    WriteActions("Self", R"(<param_reseter tag="self"/><xmlfile_actions filename="Self_actions.xml"/>)");
    EXPECT_EQ(Load(1, "Self"), "");
    EXPECT_EQ(mController.mJournal, (Journal{"+reseter:self"}));
    EXPECT_TRUE(Logged("description", "[XML] Recursive include skipped: Self_actions.xml"));

    mController.mJournal.clear();
    mLog.Clear();
    mFolder.WriteFile("b.xml", R"(<rootnode><param_reseter tag="b"/><xmlfile_actions filename="A_actions.xml"/></rootnode>)");
    WriteActions("A", R"(<param_reseter tag="a"/><xmlfile_actions filename="b.xml"/>)");
    EXPECT_EQ(Load(2, "A"), "");
    // Both actions are made once: A includes b, and b's include of A is the one skipped, since A
    // is still being read.
    EXPECT_EQ(mController.mJournal, (Journal{"+reseter:a", "+reseter:b"}));
    EXPECT_TRUE(Logged("description", "[XML] Recursive include skipped: A_actions.xml"));

    // A constants file that names itself ends the same way.
    mFolder.WriteFile("loop.xml", R"(<x><constants><xmlfile filename="loop.xml"/><string name="L" value="l"/></constants></x>)");
    // L stands after the self-reference in loop.xml. The load succeeds, so reading went on past
    // the skipped entry; an undefined L would have failed the expansion of the tag.
    EXPECT_EQ(LoadPart(R"(<constants><xmlfile filename="loop.xml"/></constants><param_reseter tag="${L}"/>)"), "");
    EXPECT_TRUE(Logged("description", "[XML] Recursive include skipped: loop.xml"));
}

// A is a parameter name but not a constant, so "${A}" finds nothing. Without its closing bracket
// the same text fails earlier, as a mismatch, and no lookup is reported.
TEST_F(ActionsFileTest, AttributeExpansionErrorsEndTheLoad)
{
    EXPECT_EQ(LoadPart(R"(<param_forcer val="0"><multiple_params param="${A}"/></param_forcer>)"),
              "In string \"${A}\", constant not found: A");
    EXPECT_EQ(LoadPart(R"(<param_forcer val="0"><multiple_params param="${A"/></param_forcer>)"),
              "Brackets mismatch in string: ${A");
}

//--- The constants block -----------------------------------------------------

class ConstantsTest : public ::testing::Test
{
protected:
    /** Reads the block of the text's root; the failure's message or "". */
    std::string Read(const std::string& text, int syntax = 2)
    {
        // The context lives as long as the test, so constants pile up over several calls of Read;
        // a test that reuses a name has to clear the maps itself.
        mContext.SetSyntaxVersion(syntax);
        const std::string path = mFolder.WriteFile("top.xml", text);
        XmlDocument document;
        // The root is read outside the guarded call, so a top-level file without a usable root
        // would end the test with an exception instead of returning a message.
        XmlNode& root = ActionFileParsingHelper::ReadActionsRoot(path, document);
        const std::string message = Corvane::Test::MessageOf([&] {
            // mCompleted is assigned only when the parse returns; after a throw it still holds the
            // result of the previous read. The folder passed here is the base for file names
            // inside the block.
            mCompleted = ActionFileParsingHelper::ParseActionConstants(root, mContext, mFolder.Path());
        });
        return message == "no exception" ? std::string() : message;
    }
    static std::string Block(const std::string& entries)
    {
        return "<rootnode><constants>" + entries + "</constants></rootnode>";
    }

    Corvane::Test::TempFolder mFolder;
    Corvane::Test::CapturingLogSink mLog;
    SShared mContext;
    bool mCompleted = false;
};

// D2 is calculated while reading, 3 * 2 = 6. X keeps the literal "${Y}" although no Y exists,
// because string values are not expanded when they are stored.
TEST_F(ConstantsTest, NumbersAreExpressionsAndTextsAreStoredAsWritten)
{
    EXPECT_EQ(Read(Block(R"(<double name="D1" value="3"/><double name="D2" value="D1 * 2"/>
                            <string name="X" value="${Y}"/>)")),
              "");
    EXPECT_TRUE(mCompleted);
    EXPECT_EQ(mContext.GetDoubleConstants().at("D2"), 6.0);
    EXPECT_EQ(mContext.GetStringConstants().at("X"), "${Y}");
    EXPECT_EQ(Read("<rootnode/>"), "");
    EXPECT_TRUE(mCompleted) << "no block: read to its end";
}

TEST_F(ConstantsTest, NamesAndDuplicatesAreChecked)
{
    struct Case
    {
        std::string entries;
        int syntax;
        std::string message;
    };
    // An empty message means the block is accepted. The "Osc" pair appears twice to show that a
    // name contained in another is refused under syntax 1 and allowed under syntax 2. An empty
    // name gets the same message as one with a leading digit or minus.
    const Case cases[] = {
        {R"(<string name="S" value="a"/><string name="S" value="b"/>)", 2, "String constant S already exists !"},
        {R"(<double name="D" value="1"/><double name="D" value="2"/>)", 2, "Double constant D already exists !"},
        {R"(<string name="S" value="a"/><string name="S" value="b" ignore-if-exists="true"/>)", 2,
         "String constant S already exists !"},
        {R"(<string name="1x" value="a"/>)", 2, "Constants can't begin with a '-' or a number: 1x"},
        {R"(<double name="-x" value="1"/>)", 2, "Constants can't begin with a '-' or a number: -x"},
        {R"(<string name="" value="a"/>)", 2, "Constants can't begin with a '-' or a number: "},
        {R"(<string name="Osc" value="a"/><string name="Osc2" value="b"/>)", 1,
         "Conflict in constant names (one is a substring of the other): Osc2 vs Osc "},
        {R"(<string name="Osc" value="a"/><string name="Osc2" value="b"/>)", 2, ""},
        {R"(<string value="a"/>)", 2, "Attribute (name) required not defined"},
        {R"(<double name="D"/>)", 2, "Attribute (value) required not defined"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.entries);
        // Without clearing, names left by one case would collide in the next: the accepted "Osc"
        // pair follows a case that has already defined Osc.
        mContext.GetStringConstants().clear();
        mContext.GetDoubleConstants().clear();
        EXPECT_EQ(Read(Block(c.entries), c.syntax), c.message);
    }

    mContext.GetStringConstants().clear();
    mContext.GetDoubleConstants().clear();
    // With the attribute set to "1", a duplicate is passed over and the first value stands: S
    // stays "a" and D stays 1.
    EXPECT_EQ(Read(Block(R"(<string name="S" value="a"/><string name="S" value="b" ignore-if-exists="1"/>
                            <double name="D" value="1"/><double name="D" value="2" ignore-if-exists="1"/>)")),
              "");
    EXPECT_EQ(mContext.GetStringConstants().at("S"), "a");
    EXPECT_EQ(mContext.GetDoubleConstants().at("D"), 1.0);
}

// An entry of another type is not an exception: the parse returns false, keeps what it read before
// that entry and ignores the rest of the block.
TEST_F(ConstantsTest, AnUnsupportedEntryStopsTheBlockWithALine)
{
    EXPECT_EQ(Read(Block(R"(<string name="Before" value="b"/><int name="N" value="1"/><string name="After" value="a"/>)")),
              "");
    // False is also the starting value, so it is the empty message above that proves the parse
    // returned instead of throwing.
    EXPECT_FALSE(mCompleted);
    EXPECT_EQ(mContext.GetStringConstants().count("Before"), 1u);
    EXPECT_EQ(mContext.GetStringConstants().count("After"), 0u);
    EXPECT_TRUE(mLog.Contains("| gui | error | [XML] Constants Node not supported in param xml: int title = N\n"));
}

// Unlike an absent actions include, a constants file that cannot be used fails the read, with
// separate messages for one that is absent, one that is empty and one that holds nothing but a
// declaration.
TEST_F(ConstantsTest, ConstantFilesResolveAgainstTheTopLevelFolder)
{
    mFolder.WriteFile("empty.xml", "");
    mFolder.WriteFile("rootless.xml", "<?xml version=\"1.0\"?>\n");
    EXPECT_EQ(Read(Block(R"(<xmlfile filename="missing.xml"/>)")), "Could not find file " + (mFolder / "missing.xml"));
    EXPECT_EQ(Read(Block(R"(<xmlfile filename="empty.xml"/>)")), "Failed to read file " + (mFolder / "empty.xml"));
    EXPECT_EQ(Read(Block(R"(<xmlfile filename="rootless.xml"/>)")),
              "File " + (mFolder / "rootless.xml") + " has no root node.");

    // outer.xml lies in "sub" but names inner.xml, which lies in the top folder. That it is found
    // shows that nested names do not resolve against the folder of the file holding them. The root
    // elements may have any name here.
    mFolder.WriteFile("sub/outer.xml", R"(<anything><constants><string name="OUTER" value="o"/>
                                           <xmlfile filename="inner.xml"/></constants></anything>)");
    mFolder.WriteFile("inner.xml", R"(<x><constants><double name="INNER" value="2"/></constants></x>)");
    EXPECT_EQ(Read(Block(R"(<xmlfile filename="sub/outer.xml"/><string name="LAST" value="l"/>)")), "");
    EXPECT_EQ(mContext.GetStringConstants().count("OUTER"), 1u);
    EXPECT_EQ(mContext.GetDoubleConstants().at("INNER"), 2.0);
    // LAST comes after the file entry, so the outer block continues once the nested files are
    // done.
    EXPECT_EQ(mContext.GetStringConstants().count("LAST"), 1u);
}

// The block that stops early does not stop the load: the same unsupported entry, followed by an
// action, still ends with the action made.
TEST_F(ActionsFileTest, AnUnsupportedConstantStillCreatesTheActions)
{
    EXPECT_EQ(LoadPart(R"(<constants><int name="N" value="1"/><string name="T" value="t"/></constants>
                          <param_reseter tag="made"/>)"),
              "");
    EXPECT_EQ(mController.mJournal, (Journal{"+reseter:made"}));
    EXPECT_TRUE(Logged("gui", "[XML] Constants Node not supported in param xml: int title = N"));
}

//--- Where the actions are kept -----------------------------------------------

TEST_F(ActionsFileTest, SingleHoldersKeepTheirWinner)
{
    struct Case
    {
        const char* body;
        Journal journal;
    };
    // For the samples manager and the cache the later element wins and the earlier one is
    // destroyed; for the limiter the first stays and the newcomer is destroyed. In each pair the
    // second is made before either goes. The link marked none="1" produces nothing.
    const Case cases[] = {
        {R"(<samplesmanager tag="1"/><samplesmanager tag="2"/>)", {"+samples:1", "+samples:2", "-samples:1"}},
        {R"(<engine_cache tag="1"/><engine_cache tag="2"/>)", {"+cache:1", "+cache:2", "-cache:1"}},
        {R"(<poly_limiter tag="1"/><poly_limiter tag="2"/>)", {"+limiter:1", "+limiter:2", "-limiter:2"}},
        {R"(<param_linked tag="1" none="1"/>)", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.body);
        // Empties the slots before the journal is cleared, so that removals from the previous case
        // do not show up in this one. The limiter and the cache are reset by hand, as they survive
        // a reload.
        for (std::uint32_t slot = 0; slot < kSlotCount; ++slot)
        {
            InstrumentSlot& record = mController.Live(slot);
            record.ClearReloadedActions();
            record.mPolyLimiter.reset();
            record.mEngineCache.reset();
        }
        mController.mJournal.clear();
        EXPECT_EQ(LoadPart(c.body), "");
        EXPECT_EQ(mController.mJournal, c.journal);
    }
    EXPECT_TRUE(mController.Live(1).mLinked.empty());
}

// The holder depends on the kind of element, and for the limiter also on the slot it serves: one
// loaded with the main file but marked slot_id="2" ends up in slot 2's record.
TEST_F(ActionsFileTest, KindsGoToTheirHolders)
{
    ASSERT_EQ(LoadMain(R"(<preset_parameters_lock tag="lock"/><param_linked tag="link"/>
                          <poly_limiter tag="two" slot_id="2"/><param_reseter tag="action"/>)"),
              "");
    InstrumentSlot& main = mController.Live(0);
    EXPECT_EQ(main.mLocks.size(), 1u);
    EXPECT_EQ(main.mLinked.size(), 1u);
    EXPECT_EQ(main.mActions.size(), 1u) << "locks and links are not in the action list";
    EXPECT_EQ(main.mPolyLimiter, nullptr);
    EXPECT_NE(mController.Live(2).mPolyLimiter, nullptr) << "kept by the record of the slot it serves";

    // A background load fills the loading record, except for the limiter.
    WriteActions("Part", R"(<param_reseter tag="action"/><poly_limiter tag="one"/>)");
    // The flag sends the load to the loading set instead of the live record and is lowered right
    // after, so that later steps are not treated as part of a background load.
    mController.mLoading = true;
    EXPECT_EQ(Load(1, "Part"), "");
    mController.mLoading = false;
    EXPECT_EQ(mController.GetLoadingSet().GetSlot(1).mActions.size(), 1u);
    EXPECT_TRUE(mController.Live(1).mActions.empty());
    EXPECT_EQ(mController.GetLoadingSet().GetSlot(1).mPolyLimiter, nullptr);
    // Nothing earlier gave slot 1 a limiter, so this one comes from the background load and went
    // straight to the live record.
    EXPECT_NE(mController.Live(1).mPolyLimiter, nullptr);
}

// Walks through a background change of instrument: fill the live slot, build and fill its loading
// record, then exchange the two and check what was destroyed, moved and kept.
TEST_F(ActionsFileTest, AnExchangedPartTakesTheLoadedActions)
{
    ASSERT_EQ(LoadPart(R"(<param_reseter tag="old"/><preset_parameters_lock tag="old"/><samplesmanager tag="old"/>
                          <engine_cache tag="old"/><poly_limiter tag="kept"/>)"),
              "");
    mController.BuildLoadingSlot(1, kActionsInstrument);
    // The new file has neither a samples manager nor a limiter, and the two end differently: the
    // old samples manager is destroyed with nothing in its place, while the old limiter stays.
    WriteActions("Next", R"(<param_reseter tag="new"/><preset_parameters_lock tag="new"/><engine_cache tag="new"/>
                            <param_forcer val="0.5"><multiple_params param="A"/></param_forcer>)");
    mController.mLoading = true;
    ASSERT_EQ(Load(1, "Next"), "");
    mController.mLoading = false;
    // Drops the creation entries of both loads, leaving only what the exchange itself does.
    mController.mJournal.clear();

    mController.ExchangeLoadedSlots(1, true);
    EXPECT_EQ(mController.mJournal, (Journal{"-reseter:old", "-lock:old", "-samples:old", "-cache:old"}));
    InstrumentSlot& live = mController.Live(1);
    EXPECT_EQ(live.mActions.size(), 2u);
    EXPECT_EQ(live.mLocks.size(), 1u);
    EXPECT_EQ(live.mSamplesManager, nullptr);
    EXPECT_NE(live.mEngineCache, nullptr);
    EXPECT_NE(live.mPolyLimiter, nullptr) << "no limiter was loaded: the slot keeps its own";
    // The loading record ends up empty: the new actions were moved out of it, and the old ones
    // were destroyed, as the journal shows, not swapped back in.
    InstrumentSlot& loading = mController.GetLoadingSet().GetSlot(1);
    EXPECT_TRUE(loading.mActions.empty());
    EXPECT_TRUE(loading.mLocks.empty());
    EXPECT_EQ(loading.mEngineCache, nullptr);

    // The loaded forcer registered ahead of time and acts on the live part now.
    Set("A", 0.9f);
    EXPECT_FLOAT_EQ(Value("A"), 0.5f);
}

} // namespace
} // namespace Corvane::WrapperLib::Test
