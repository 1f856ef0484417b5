#pragma once

#include "wrapperlib/src/Midi/Controllers/SysexButton.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Corvane::WrapperLib
{

/** One of the eight screen buttons of the third-generation keyboard: drawn
    as an icon or as two texts in one of six styles, cleared on the device
    when it is hidden. Indices 0-7. */
class TS3SysexButton : public SysexButton
{
public:
    enum Style
    {
        kStylePlain = 0,
        kStyleFolded = 1,
        kStyleActive = 2,
        kStyleActiveTab = 3,
        kStyleFoldedActive = 4,
        kStyleOn = 5
    };
    static constexpr int kButtonCount = 8;

    explicit TS3SysexButton(std::string title);

    void OnUIBuilt(SysexShared& context) override;
    void DisplayImpl() override;
    /** The base's attributes, then "style", "icon" and "icon-active". */
    void SetAttributes(const XmlNode& element, SysexShared& context) override;
    virtual std::string GetButtonText(bool active) const;

    int GetStyle() const { return mStyle; }
    std::uint8_t GetStyleCode() const;
    /** The message that blanks the button of that index (0-7). */
    static Bytes ClearMessage(int index);
    static int StyleFromName(const std::string& name);

protected:
    void CheckIndex() const;

    int mStyle = kStylePlain;
    std::optional<std::uint8_t> mIcon;
    std::optional<std::uint8_t> mActiveIcon;
};

} // namespace Corvane::WrapperLib
