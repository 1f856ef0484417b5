/*
 * Resolves a font name in three steps: fonts already made, then the typeface names collected at
 * construction, then a file in the resource folders. File bytes must pass a trial read by FreeType
 * before JUCE gets them. A successful lookup fills two maps together, one from name to font and
 * one from typeface back to name, and the reverse lookup depends on the second. Nothing locks
 * these maps.
 */
#include "jucecorvanelib/src/graphics/ZFont.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <fstream>
#include <iterator>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kCategory = "gui";

/** Whether the bytes hold a face the font engine reads. The toolkit's own
    reader crashes on bytes that hold none, so they are tried here first. */
bool HoldsFontFace(const std::vector<char>& bytes)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    FT_Face face = nullptr;
    // The face reads straight from the caller's bytes without copying them, so it must be released
    // before they go away.
    const bool readable = FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                                             static_cast<FT_Long>(bytes.size()), 0, &face) == 0;
    if (face != nullptr)
        FT_Done_Face(face);
    // Released after the face, which belongs to this library instance.
    FT_Done_FreeType(library);
    return readable;
}
} // namespace

ZFont::ZFont() : ZFont(Resources::GetInstance()) {}

ZFont::ZFont(Resources& resources) : mResources(resources)
{
    for (const juce::String& name : juce::Font::findAllTypefaceNames())
        mSystemFonts.push_back(name.toStdString());
    // Without these entries, a default name missing from the installed list would be searched for
    // as a file.
    mSystemFonts.push_back(juce::Font::getDefaultSansSerifFontName().toStdString());
    mSystemFonts.push_back(juce::Font::getDefaultSerifFontName().toStdString());
    mSystemFonts.push_back(juce::Font::getDefaultMonospacedFontName().toStdString());
}

juce::Font ZFont::GetFont(const std::string& name)
{
    const auto known = mFontsByName.find(name);
    if (known != mFontsByName.end())
        return known->second;

    juce::Font font;
    if (std::find(mSystemFonts.begin(), mSystemFonts.end(), name) != mSystemFonts.end())
    {
        font.setTypefaceName(name);
    }
    else
    {
        CLOG(kCategory, CLog::kInfo, "Font ", name, " not available on the system");
        const juce::Typeface::Ptr typeface = LoadFont(name);
        if (typeface == nullptr)
        {
            CLOG(kCategory, CLog::kError, "Font ", name, " could not be loaded.");
            // Returning before the maps are filled means the next request for this name reads the
            // file again.
            return font;
        }
        font = juce::Font(typeface);
    }
    // The first name wins: if "a.ttf" and then "b.ttf" hold the same typeface name, GetName
    // answers "a.ttf" for both.
    mNameByTypeface.try_emplace(font.getTypefaceName().toStdString(), name);
    mFontsByName.emplace(name, font);
    return font;
}

std::string ZFont::GetName(const juce::Font& font) const
{
    const std::string typeface = font.getTypefaceName().toStdString();
    const auto found = mNameByTypeface.find(typeface);
    return found != mNameByTypeface.end() ? found->second : typeface;
}

juce::Typeface::Ptr ZFont::LoadFont(const std::string& name)
{
    const std::string relative = "fonts/" + name;
    std::string folder;
    if (!mResources.FindFile(relative, folder))
        CORVANE_THROW("Font " + name + " not existing on folder fonts/");
    const std::string path = folder + relative;
    CheckPath(path);

    std::ifstream file(path, std::ios::binary);
    if (!file)
        CORVANE_THROW("Failed to open file " + path);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The empty check comes first, so the trial read always has at least one byte.
    if (bytes.empty() || !HoldsFontFace(bytes))
        return nullptr;
    juce::Typeface::Ptr typeface = juce::Typeface::createSystemTypefaceFor(bytes.data(), bytes.size());
    if (typeface == nullptr || typeface->getName().isEmpty())
        return nullptr;
    return typeface;
}

} // namespace Corvane::JuceCorvaneLib
