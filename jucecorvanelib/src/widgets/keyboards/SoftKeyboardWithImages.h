#pragma once

#include "jucecorvanelib/src/widgets/keyboards/SoftKeyboard.h"

namespace Corvane::JuceCorvaneLib
{

/** The older "soft-keyboard" form: four key images ("white-pressed",
    "white-released", "black-pressed", "black-released") instead of template
    children; the keyboard makes the two templates from them, sized to its
    width less "white-margin", then lays the keys out as SoftKeyboard does. */
class SoftKeyboardWithImages : public SoftKeyboard
{
public:
    using SoftKeyboard::SoftKeyboard;

    /** Throws CException on a missing image attribute or an image that does
        not load. */
    void SetAttributes(const XmlNode* node, const XmlNode* styleNode, DeclarativeUI::SShared* context) override;
    void UpdateAfterChildrenLoading() override;

    int GetWhiteMargin() const { return mWhiteMargin; }

private:
    void AddTemplate(const std::string& suffix, const char* releasedKey, const char* pressedKey, int width,
                     int height);

    int mWhiteMargin = 0;
};

} // namespace Corvane::JuceCorvaneLib
