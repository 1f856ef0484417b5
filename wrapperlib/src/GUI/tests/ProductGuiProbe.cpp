// The product's editor built from a bundle in software, for the bundle's
// editor tests and for whoever lays out the GUI files: prints every named
// component (tab-separated: "C", name, type, x, y, w, h, shown, text, cable
// source, parameter names) and every host parameter ("P", id, name, display
// name, group, instrument 0/1, item count, items joined by "|"), every cable
// the editor draws ("W", input parameter, source, ends on both jacks 0/1;
// read once they are the cables the values name, at most 10 s on), or
// writes a page's picture. A component state (a host project's or a preset
// file's bytes) is restored before the editor is built (--state) or under it
// (--load). With --shown the editor is put on the desktop (off the screen),
// as an opened editor is: panels that fill only once shown (the Perform
// page's list of destinations) do. The rig's home says the first-run tours
// were offered; --preferences puts a preferences file in its place, "none"
// leaves the home without one (a new user's). Line breaks in texts print
// as the two characters backslash and n.
//   product_gui_probe --bundle <trellion_plugin.vst3> [--page <0-5>] [--size 100%] [--png <file>]
//                     [--area x,y,w,h] [--layout] [--cables] [--state <file>] [--load <file>] [--shown]
//                     [--preferences <file>|none]

#include "wrapperlib/src/GUI/tests/ProductGuiRig.h"

#include "wrapperlib/src/GUI/JucedViewComp.h"

#include "jucecorvanelib/src/DeclarativeUI/FrameClock.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "testsupport/PostedMessages.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <fstream>
#include <iostream>
#include <filesystem>
#include <iterator>
#include <string>

namespace
{
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/** One line per component: its line breaks written as backslash and n. */
std::string OneLine(const std::string& text)
{
    std::string line;
    for (const char c : text)
        line += c == '\n' ? std::string("\\n") : std::string(1, c);
    return line;
}

/** Counts the ticks of a frame clock from its making on. */
class FrameTicks : public Corvane::JuceCorvaneLib::DeclarativeUI::FrameClock::IClient
{
public:
    explicit FrameTicks(Corvane::JuceCorvaneLib::DeclarativeUI::FrameClock& clock) { clock.Attach(*this); }
    void OnFrame() override { ++mTicks; }
    int mTicks = 0;
};

/** Runs the loop until the shown root's frame clock ticked that often, 30 s
    at most (a bound for a loaded machine); whether it did. */
bool PassFrames(Corvane::WrapperLib::JucedViewComp& root, int frames)
{
    const FrameTicks ticks(root.GetFrameClock());
    const double end = juce::Time::getMillisecondCounterHiRes() + 30000.0;
    while (ticks.mTicks < frames)
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    std::string bundle;
    std::string png;
    std::string size = "100%";
    int page = 0;
    bool layout = false;
    bool cables = false;
    bool shown = false;
    std::string state;
    std::string load;
    std::string preferences;
    juce::Rectangle<int> area;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--bundle" && hasValue)
            bundle = argv[++i];
        else if (arg == "--png" && hasValue)
            png = argv[++i];
        else if (arg == "--size" && hasValue)
            size = argv[++i];
        else if (arg == "--page" && hasValue)
            page = std::stoi(argv[++i]);
        else if (arg == "--area" && hasValue)
        {
            juce::StringArray parts;
            parts.addTokens(argv[++i], ",", "");
            if (parts.size() == 4)
                area = {parts[0].getIntValue(), parts[1].getIntValue(), parts[2].getIntValue(), parts[3].getIntValue()};
        }
        else if (arg == "--layout")
            layout = true;
        else if (arg == "--cables")
            cables = true;
        else if (arg == "--shown")
            shown = true;
        else if (arg == "--state" && hasValue)
            state = argv[++i];
        else if (arg == "--load" && hasValue)
            load = argv[++i];
        else if (arg == "--preferences" && hasValue)
            preferences = argv[++i];
        else
        {
            std::cerr << "usage: product_gui_probe --bundle <dir> [--page n] [--size 100%] [--png file] [--area x,y,w,h] "
                         "[--layout] [--cables] [--state file] [--load file] [--shown] [--preferences file|none]\n";
            return 2;
        }
    }
    const juce::ScopedJuceInitialiser_GUI library;
    int status = 0;
    {
        Corvane::WrapperLib::Test::ProductGuiRig rig(bundle);
        if (!preferences.empty())
        {
            std::filesystem::remove(rig.PreferencesFile());
            if (preferences != "none")
                std::filesystem::copy_file(preferences, rig.PreferencesFile());
        }
        bool restored = true;
        const auto restore = [&](Corvane::WrapperLib::Test::ProductGuiRig& r, const std::string& file) {
            if (!file.empty() && !r.RestoreState(ReadBytes(file)))
            {
                std::cerr << "the state " << file << " was not restored\n";
                restored = false;
            }
        };
        if (!rig.Open([&](Corvane::WrapperLib::Test::ProductGuiRig& r) { restore(r, state); }))
        {
            auto* builder = rig.Controller().GetEditorUIBuilder();
            std::cerr << "the editor was not built: " << (builder != nullptr ? builder->GetLastError() : "no builder")
                      << "\n";
            status = 1;
        }
        else
        {
            restore(rig, load);
            if (!restored)
                status = 1;
            juce::Component* root = rig.Root();
            if (shown && root != nullptr)
            {
                // Off the screen: the window must not take the pointer or
                // the focus from an editor under test on the same display.
                root->setTopLeftPosition(-4 * root->getWidth(), -4 * root->getHeight());
                root->addToDesktop(0);
                root->setVisible(true);
            }
            rig.SetNormalised("EditorPage", static_cast<float>(page) / 5.0f);
            rig.SetResolution(size);
            // What the page and the size posted has run, and a shown editor
            // has given its widgets what it held back for a frame.
            if (!Corvane::Test::RunPostedMessages(2) || (shown && root != nullptr && !PassFrames(*rig.Root(), 2)))
            {
                std::cerr << "the editor did not settle\n";
                status = 1;
            }
            if (layout)
            {
                for (const auto& c : rig.Components())
                {
                    std::cout << "C\t" << c.name << '\t' << c.type << '\t' << c.bounds.getX() << '\t' << c.bounds.getY()
                              << '\t' << c.bounds.getWidth() << '\t' << c.bounds.getHeight() << '\t'
                              << (c.showing ? 1 : 0) << '\t' << OneLine(c.text) << '\t' << c.outTarget;
                    for (const auto& p : c.params)
                        std::cout << '\t' << p;
                    std::cout << '\n';
                }
                for (const auto& p : rig.HostParameters())
                {
                    std::cout << "P\t" << p.id << '\t' << p.name << '\t' << p.displayName << '\t' << p.group << '\t'
                              << (p.instrument ? 1 : 0) << '\t' << p.items.size() << '\t';
                    for (std::size_t i = 0; i < p.items.size(); ++i)
                        std::cout << (i == 0 ? "" : "|") << p.items[i];
                    std::cout << '\n';
                }
            }
            if (cables)
            {
                // Widgets may take a load's values after it ended: the
                // cables are read once they show what the values name, or
                // as they are after 10 s, when the test reports the rest.
                for (int waited = 0; waited < 10000 && !rig.DrawsTheNamedCables(); waited += 20)
                    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
                for (const auto& cable : rig.DrawnCables())
                    std::cout << "W\t" << cable.input << '\t' << cable.source << '\t' << (cable.onJacks ? 1 : 0) << '\n';
            }
            if (!png.empty())
            {
                juce::File file(png);
                file.deleteFile();
                juce::FileOutputStream out(file);
                juce::Image picture = rig.Paint();
                if (!area.isEmpty())
                    picture = picture.getClippedImage(area).rescaled(area.getWidth() * 3, area.getHeight() * 3,
                                                                     juce::Graphics::lowResamplingQuality);
                juce::PNGImageFormat().writeImageToStream(picture, out);
            }
            if (shown && root != nullptr)
                root->removeFromDesktop();
        }
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    return status;
}
