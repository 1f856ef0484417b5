#pragma once

#include "jucecorvanelib/src/PresetBrowser/BrowserToolbarPreset.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** The "simple_browser_toolbar_preset" element: the preset toolbar for
    layouts without the full browser. A click on the name opens a small menu
    that shows all presets, one bank or one type, and (with "inline-delete")
    deletes the shown preset after asking. Message thread only. */
class SimpleBrowserToolbarPreset : public BrowserToolbarPreset
{
public:
    /** The item of "Delete current". */
    static constexpr int kDeleteItem = -1;
    enum FilterMode : std::int32_t
    {
        kAllPresets = 0,
        kOneBank = 1,
        kOneType = 2
    };

    using BrowserToolbarPreset::BrowserToolbarPreset;
    ~SimpleBrowserToolbarPreset() override = default;

    /** Reads the same attributes as the full toolbar. */
    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::UIBuilder& builder);

    void ShowPresetMenu() override;
    /** Deletes the preset of the identity when it can be named by its file. */
    void DeleteShownPreset(const PresetDataId& identity);
    std::int32_t GetMenuFilterMode() const { return mMenuFilterMode; }

private:
    void ApplyChoice(int item, const std::vector<std::string>& banks, const std::vector<std::string>& types);
    void AskDelete();

    std::int32_t mMenuFilterMode = kAllPresets;
};

} // namespace Corvane::JuceCorvaneLib
