#pragma once

#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"

#include "basictools/singleton/CSingleton.h"

namespace Corvane::JuceCorvaneLib
{

/** The process-wide look and feel, the toolkit's default for the whole
    editor. Its colours are the named colours of ZColour: a look-and-feel
    description given to it re-colours the shared palette and then its own
    colour ids.

    Destroying it also destroys the ZColour and ZFont instances, so the next
    use starts from the built-in palette and an empty font cache. Created on
    first use; GUI thread only. */
class ZLookAndFeel : public BaseLookAndFeel
{
public:
    static ZLookAndFeel& GetInstance() { return CSingleton<ZLookAndFeel>::GetInstance(); }
    static bool IsCreated() { return CSingleton<ZLookAndFeel>::IsCreated(); }
    static void DestroyInstance() { CSingleton<ZLookAndFeel>::DestroyInstance(); }

    ZLookAndFeel();
    ~ZLookAndFeel() override;

    /** Any of the palette's names may be set; then every customisable colour
        id takes its palette colour. */
    bool ReadLookAndFeelNode(const XmlNode* node, const BasicShared& shared) override;
};

} // namespace Corvane::JuceCorvaneLib
