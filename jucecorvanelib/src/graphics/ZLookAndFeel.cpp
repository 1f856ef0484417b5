/*
 * Applies a look-and-feel description by writing its named colours into the shared ZColour palette
 * and then copying the palette onto this object's colour ids.
 */
#include "jucecorvanelib/src/graphics/ZLookAndFeel.h"

#include "jucecorvanelib/src/graphics/LookAndFeelNames.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/graphics/ZFont.h"

namespace Corvane::JuceCorvaneLib
{

ZLookAndFeel::ZLookAndFeel() : BaseLookAndFeel("") {}

ZLookAndFeel::~ZLookAndFeel()
{
    ZColour::DestroyInstance();
    CSingleton<ZFont>::DestroyInstance();
}

bool ZLookAndFeel::ReadLookAndFeelNode(const XmlNode* node, const BasicShared& shared)
{
    InitFromXML(node, shared,
                [](const std::string& name, juce::Colour colour) { ZColour::GetInstance().SetColour(name, colour); });
    // Read only after InitFromXML has stored the new colours; names the description leaves out
    // pass on what the palette already holds.
    const ZColour& palette = ZColour::GetInstance();
    for (const auto& [name, ids] : LookAndFeelColourKeys)
    {
        const juce::Colour colour = palette.GetColour(name);
        for (const int id : ids)
            setColour(id, colour);
    }
    return true;
}

} // namespace Corvane::JuceCorvaneLib
