#pragma once

#include "basictools/path/CaseChecker.h"
#include "basictools/singleton/CSingleton.h"

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane
{
class Resources;
}

namespace Corvane::JuceCorvaneLib
{

/** The font registry: turns the font names of the GUI XML into fonts, from
    the typefaces installed on the system or from the files of the product's
    "fonts/" folder (a shipped font is named by its file name, "X.ttf").
    Fonts are made once per name and then handed out as copies; a file font
    stays in memory for the life of the registry.

    One registry per process, created on first use. GUI thread only. */
class ZFont : public CaseChecker
{
public:
    static ZFont& GetInstance() { return CSingleton<ZFont>::GetInstance(); }

    /** A registry over the process's resource folders. */
    ZFont();
    /** A registry over the given resource folders (tests root their own). */
    explicit ZFont(Resources& resources);

    ZFont(const ZFont&) = delete;
    ZFont& operator=(const ZFont&) = delete;

    /** The font of that name, height 14: an installed typeface of exactly
        that name, else the file "fonts/<name>" (LoadFont's errors pass
        through, and nothing is remembered then). A file that gives no
        typeface logs an error and gives the default font, not remembered. */
    juce::Font GetFont(const std::string& name);
    /** The name under which the font's typeface was first requested, else
        the typeface's own name. */
    std::string GetName(const juce::Font& font) const;
    /** The typeface of the file "fonts/<name>" of the resource folders; null
        when its bytes make no typeface. Throws CException "Font <name> not
        existing on folder fonts/" or "Failed to open file <path>". */
    juce::Typeface::Ptr LoadFont(const std::string& name);

    /** The installed typeface names, then the toolkit's default sans-serif,
        serif and monospaced names. */
    const std::vector<std::string>& GetSystemFonts() const { return mSystemFonts; }

private:
    Resources& mResources;
    std::vector<std::string> mSystemFonts;
    std::map<std::string, juce::Font> mFontsByName;
    std::unordered_map<std::string, std::string> mNameByTypeface;
};

} // namespace Corvane::JuceCorvaneLib
