/*
 * Puts a six-icon copy selector into a test GUI and records what it does: its two signals go to a
 * recorder action and its transactions to the recording undo history. SetUp creates the parameters
 * first, since the GUI text built by BuildRow refers to them by name. A test then drives the row
 * through Icon and Flag and reads the outcome from Indicators, Calls and the undo log.
 */
#pragma once

// A copy selector row built from a GUI file over stand-in copy icons, its
// copy and paste signals recorded.

#include "jucecorvanelib/src/actions/CopySelector.h"
#include "jucecorvanelib/src/actions/tests/BlockFixture.h"

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{

/** Six icons I1-I6 (I4 at status 3); parameter 600 picks the index among
    seven values, 601-606 are the indicators and 607-612 the selection flags. */
class CopyRow : public BlockTest
{
protected:
    static constexpr int kIndex = 600;

    void SetUp() override
    {
        BlockTest::SetUp();
        // Seven items put index i at i / 6, so picking icon 2 stores 2/6, and 0 is left for no
        // source.
        Add("Index", kIndex).items = {"0", "1", "2", "3", "4", "5", "6"};
        for (int i = 1; i <= 6; ++i)
        {
            Add("Lit" + std::to_string(i), kIndex + i);
            Add("Flag" + std::to_string(i), kIndex + 6 + i);
        }
        // Has to come before BuildRow, because only builds made after it reach the recording
        // history.
        UseUndo();
    }
    static std::string Icons()
    {
        std::string icons;
        for (int i = 1; i <= 6; ++i)
            icons += "<fake_copyicon title=\"I" + std::to_string(i) + "\" x=\"0\" y=\"0\" w=\"9\" h=\"9\" index=\"" +
                     std::to_string(i) + "\" idle-tooltip=\"Copy\"" + (i == 4 ? " status=\"3\"" : "") + "/>";
        return icons;
    }
    // The index parameter comes on top of count: 12 gives the 13 parameters of a full row, while
    // 10 stops after Flag4.
    static std::string Params(int count)
    {
        std::string params = "<multiple_params param=\"Index\"/>";
        for (int i = 1; i <= count; ++i)
            params += "<multiple_params param=\"" + std::string(i <= 6 ? "Lit" : "Flag") +
                      std::to_string(i <= 6 ? i : i - 6) + "\"/>";
        return params;
    }
    static std::string Components(int count)
    {
        std::string components;
        for (int i = 1; i <= count; ++i)
            components += "<component name=\"I" + std::to_string(i) + "\"/>";
        return components;
    }
    bool BuildRow(const std::string& attributes = "copy-text=\"Copy\" copied-text=\"Copied\" paste-text=\"Paste\"",
                  int params = 12, const std::string& components = Components(6))
    {
        const bool built = BuildActions("<copyselector title=\"CS\" transaction_name=\"Paste step @\" "
                                        "show-on-copy=\"1\" " +
                                            attributes + ">" + Params(params) + components +
                                            "</copyselector><recorder title=\"R\"/><connect src=\"CS\" "
                                            "signal=\"TrigCopy\" dest=\"R\" slot=\"LogVoid_copy\"/><connect "
                                            "src=\"CS\" signal=\"TrigPaste\" dest=\"R\" slot=\"LogVoid_paste\"/>",
                                        {}, Icons() + "<label title=\"L\" x=\"0\" y=\"0\" w=\"9\" h=\"9\"/>");
        // Drops the value, data and edit records of the build, but keeps the undo calls, which
        // therefore add up over several builds in one test.
        ClearWrites();
        return built;
    }
    CopySelector& Selector() { return Action<CopySelector>("CS"); }
    FakeCopyIcon& Icon(int i) { return dynamic_cast<FakeCopyIcon&>(Component("I" + std::to_string(i))); }
    std::vector<float> Indicators()
    {
        std::vector<float> values;
        for (int i = 1; i <= 6; ++i)
            values.push_back(generator.params[kIndex + i].value);
        return values;
    }
    // Raises the flag that makes an icon a paste destination; icon 3 uses parameter 609.
    void Flag(int icon) { Outside(Selector(), kIndex + 6 + icon, 1.0f); }
    std::vector<std::string>& Calls() { return Action<Recorder>("R").calls; }
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
