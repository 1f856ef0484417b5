#pragma once

#include "basictools/xml/XmlDocument.h"
#include "wrapperlib/src/Midi/Controllers/SysexScreen.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Corvane::WrapperLib
{

struct SysexShared;

/** A screen of two text lines, each with an optional colour, and optional
    left and right icons. Timer 1 delays the end of the split prompt. */
class TS3Screen2L : public SysexScreen
{
public:
    static constexpr int kSplitTimer = 1;
    static constexpr int kSplitReleaseMs = 250;

    struct Line
    {
        std::string mText;
        std::optional<std::uint32_t> mColour;
    };

    TS3Screen2L(std::string title, IOutputHWManager* hardwareManager);

    /** "text-l1", "text-l2", "color-l1", "color-l2", "icon-left", "icon-right". */
    virtual void SetScreenAttributes(const XmlNode& element, SysexShared& context);

    void timerCallback(int timerId) override;
    void DisplayImpl() override;
    void UpdateScreenContent(bool display) override;

    /** Cut at the first line feed; index 0 or 1. */
    void SetLineText(std::size_t index, const std::string& text);
    void SetLineColour(std::size_t index, std::optional<std::uint32_t> colour);
    Line GetLine(std::size_t index) const;
    void SetLeftIcon(std::optional<std::uint16_t> icon) { mLeftIcon = icon; }
    void SetRightIcon(std::optional<std::uint16_t> icon) { mRightIcon = icon; }
    std::optional<std::uint16_t> GetLeftIcon() const { return mLeftIcon; }
    std::optional<std::uint16_t> GetRightIcon() const { return mRightIcon; }
    void SetSelectedIcon(std::uint32_t icon) { mSelectedIcon = static_cast<std::uint16_t>(icon > 2 ? 0 : icon); }
    std::uint16_t GetSelectedIcon() const { return mSelectedIcon; }
    void SetValueView(bool on) { mValueView = on; }
    bool IsSplitShortcutHeld() const { return mSplitShortcut; }
    void DisplaySplitShortcut(int value);

    /** "edit" 77, "delete" 70, "settings" 66; none otherwise. */
    static std::optional<std::uint16_t> ScreenIconFromName(const std::string& name);
    static std::string FirstLine(const std::string& text);

protected:
    bool mSplitShortcut = false;
    Line mLines[2];
    std::optional<std::uint16_t> mLeftIcon;
    std::optional<std::uint16_t> mRightIcon;
    std::uint16_t mSelectedIcon = 0;
    bool mValueView = false;
};

} // namespace Corvane::WrapperLib
