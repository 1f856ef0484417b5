// The product's editor built from a bundle in software, for the bundle's
// editor tests and for whoever lays out the GUI files: prints every named
// component (tab-separated: "C", name, type, x, y, w, h, shown, text, cable
// source, parameter names) and every host parameter ("P", id, name, display
// name, group, instrument 0/1, item count, items joined by "|"), or writes a
// page's picture.
//   product_gui_probe --bundle <trellion_plugin.vst3> [--page <0-2>] [--size 100%] [--png <file>]
//                     [--area x,y,w,h] [--layout]

#include "wrapperlib/src/GUI/tests/ProductGuiRig.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    std::string bundle;
    std::string png;
    std::string size = "100%";
    int page = 0;
    bool layout = false;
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
        else
        {
            std::cerr << "usage: product_gui_probe --bundle <dir> [--page n] [--size 100%] [--png file] [--area x,y,w,h] [--layout]\n";
            return 2;
        }
    }
    const juce::ScopedJuceInitialiser_GUI library;
    int status = 0;
    {
        Corvane::WrapperLib::Test::ProductGuiRig rig(bundle);
        if (!rig.Open())
        {
            auto* builder = rig.Controller().GetEditorUIBuilder();
            std::cerr << "the editor was not built: " << (builder != nullptr ? builder->GetLastError() : "no builder")
                      << "\n";
            status = 1;
        }
        else
        {
            rig.SetNormalised("EditorPage", static_cast<float>(page) / 4.0f);
            rig.SetResolution(size);
            juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
            if (layout)
            {
                for (const auto& c : rig.Components())
                {
                    std::cout << "C\t" << c.name << '\t' << c.type << '\t' << c.bounds.getX() << '\t' << c.bounds.getY()
                              << '\t' << c.bounds.getWidth() << '\t' << c.bounds.getHeight() << '\t'
                              << (c.showing ? 1 : 0) << '\t' << c.text << '\t' << c.outTarget;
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
        }
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    return status;
}
