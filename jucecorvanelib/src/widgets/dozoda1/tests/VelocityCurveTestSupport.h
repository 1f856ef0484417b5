#pragma once

// The ".vel" curve browser's fixture: a legacy slot build of a browsable
// editor over a legacy velocity editor of 200 × 100 (points of 40 px, so x
// spans 160 px and y 60 px) and a list button, with curve files written
// into the temporary resources tree and the menus answered by the test.

#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/curves/tests/CurveTestSupport.h"
#include "jucecorvanelib/src/widgets/dozoda1/BrowsableVelocityEditor.h"
#include "jucecorvanelib/src/widgets/dozoda1/DeprecatedVelocityCurveEditor.h"
#include "jucecorvanelib/src/widgets/dozoda1/VelocityCurvePopupItem.h"
#include "jucecorvanelib/src/widgets/inputs/tests/InputTestSupport.h"

#include "testsupport/CapturingLogSink.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

class VelocityCurveFilesTest : public CurveBuildTest
{
protected:
    static constexpr int kPairs = 4;

    static std::string Xml(const std::string& children = DefaultChildren())
    {
        return R"(<browsablevelocityeditor title="B" x="0" y="0" w="300" h="104" )"
               R"(browser-text-color="FF00FF00" browser-hover-color="FF336699">)" +
               children + "</browsablevelocityeditor>";
    }
    static std::string DefaultChildren()
    {
        std::string params;
        for (int id = 0; id < 129 + 2 * kPairs; ++id)
            params += R"(<multiple_params param=")" + std::to_string(id) + R"("/>)";
        return R"(<velocitycurveeditor title="B Editor" x="0" y="0" w="200" h="100">)" + params +
               R"(</velocitycurveeditor><button title="B List Button" x="210" y="0" w="80" h="20" text-color="FFFFFFFF"/>)";
    }
    bool BuildLegacy(const std::string& components)
    {
        root.DeleteAllNamedChildren();
        recording = std::make_unique<DeclarativeUI::Test::RecordingBuilder>(&presetManager, &midi, &root, 1,
                                                                             generator);
        const std::string path =
            Write("gui_xml/main.xml", R"(<gui syntax_version="2"><components x="0" y="0" w="1000" h="400">)" +
                                          components + "</components></gui>");
        return recording->BuildUI(path, DeclarativeUI::UIBuilder::kLegacyInstrument);
    }
    BrowsableVelocityEditor* Make()
    {
        EXPECT_TRUE(BuildLegacy(Xml())) << recording->GetLastError();
        return dynamic_cast<BrowsableVelocityEditor*>(recording->FindComponent("B"));
    }

    /** "<folder>/<file>" of the curve folders, "Factory" or "User". */
    std::filesystem::path CurvePath(const std::string& folder, const std::string& file) const
    {
        return std::filesystem::path(mFolder.Path()) / "resources/vel_profiles" / folder / file;
    }
    void WriteCurve(const std::string& folder, const std::string& file, const std::string& points)
    {
        Write("resources/vel_profiles/" + folder + "/" + file,
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>" + points + "</rootnode>\n");
    }
    static std::string Point(const std::string& x, const std::string& y)
    {
        return R"(<velocity-curve-point x=")" + x + R"(" y=")" + y + R"("/>)";
    }
    static std::vector<juce::Point<int>> Positions(const DeprecatedVelocityCurveEditor& editor)
    {
        std::vector<juce::Point<int>> positions;
        for (int i = 0; i < editor.GetPointCount(); ++i)
            positions.push_back(editor.GetPoint(i).getPosition());
        return positions;
    }
    /** The open menu as lines: "[header]", "-", "name" with " x" for a
        user curve and " *" for the current one, and the plain items. */
    std::vector<std::string> MenuLines() const
    {
        std::vector<std::string> lines;
        for (const MenuEntry& entry : menus.menus.back())
        {
            if (entry.separator)
                lines.push_back("-");
            else if (entry.header)
                lines.push_back("[" + entry.text + "]");
            else if (VelocityCurvePopupItem* item = ItemOf(entry))
                lines.push_back(item->GetCurveName() + (item->IsUserCurve() ? " x" : "") +
                                (item->IsCurrent() ? " *" : ""));
            else
                lines.push_back(entry.text);
        }
        return lines;
    }
    static VelocityCurvePopupItem* ItemOf(const MenuEntry& entry)
    {
        return entry.custom != nullptr ? dynamic_cast<VelocityCurvePopupItem*>(entry.custom->getChildComponent(0))
                                       : nullptr;
    }
    /** The entry of the open menu with that text. */
    MenuEntry EntryOf(const std::string& text) const
    {
        for (const MenuEntry& entry : menus.Items())
            if (entry.text == text)
                return entry;
        ADD_FAILURE() << "no item " << text;
        return {};
    }
    /** A press and release of the list button with the pointer over it. */
    static void ClickList(BrowsableVelocityEditor& browser)
    {
        Button& button = *browser.GetListButton();
        button.SetSimulatedHover(true);
        button.mouseDown(Mouse(button, 2.0f, 2.0f, kLeft));
        button.mouseUp(Mouse(button, 2.0f, 2.0f, kLeft));
        button.SetSimulatedHover(false);
    }
    /** A line of that category at error level holding the text. */
    bool Logged(const std::string& category, const std::string& text) const
    {
        for (const std::string& line : log.Lines())
            if (line.find("| " + category + " | error |") != std::string::npos && line.find(text) != std::string::npos)
                return true;
        return false;
    }

    Corvane::Test::CapturingLogSink log;
    MenuCapture menus;
};

} // namespace Corvane::JuceCorvaneLib::Test
