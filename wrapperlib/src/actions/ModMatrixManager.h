#pragma once

#include "basictools/xml/XmlDocument.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "wrapperlib/src/actions/IParamAction.h"
#include "wrapperlib/src/actions/ParamIdResolver.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{
class SShared;
}

namespace Corvane::WrapperLib
{

class BaseController;

/** A "modmatrixmanager" action: keeps the engine's fixed matrix of amounts
    (one per engine source and destination) in step with the editor's freely
    assigned matrix, whose rows and columns select an engine source and
    destination and whose cells hold amounts. The plain amounts of the cells
    on one engine pair add up; the engine amount is (sum + 1) × 0.5, so 0.5
    means no modulation. Everything is recomputed when a preset becomes
    current. Message thread; it holds no lock. */
class ModMatrixManager : public IParamAction, public JuceCorvaneLib::IPresetManager::IListener
{
public:
    /** The sizes of both matrices and the first ids of their parameters. */
    struct Layout
    {
        std::uint32_t mRowCount = 0;
        std::uint32_t mColCount = 0;
        std::uint32_t mEngineSrcCount = 0;
        std::uint32_t mEngineDestCount = 0;
        std::uint32_t mFirstAmountId = 0;
        std::uint32_t mFirstGuiSrcId = 0;
        std::uint32_t mFirstGuiDestId = 0;
    };
    using Cell = std::pair<std::uint32_t, std::uint32_t>;
    /** Cell amount parameter id → (row, column). */
    using AmountCells = std::unordered_map<std::uint32_t, Cell>;
    /** Cell index (row × columns + column) → its amount parameter id. */
    using CellAmounts = std::unordered_map<std::uint32_t, std::uint32_t>;

    /** Reads the element and registers the manager; throws CException on a
        configuration error, leaving nothing registered. */
    static std::unique_ptr<ModMatrixManager> Create(XmlNode& element, const ParamIdResolver& resolver,
                                                    BaseController& controller,
                                                    JuceCorvaneLib::DeclarativeUI::SShared& context);

    /** Without a controller the manager checks nothing and registers nowhere. */
    ModMatrixManager(const Layout& layout, BaseController* controller, AmountCells amountCells,
                     CellAmounts cellAmounts);
    ~ModMatrixManager() override;
    ModMatrixManager(const ModMatrixManager&) = delete;
    ModMatrixManager& operator=(const ModMatrixManager&) = delete;

    /** The engine amount of source s and destination d; CException when an
        index is out of range. */
    std::uint32_t GetEngineAmountParamId(std::uint32_t source, std::uint32_t dest) const;

    /** The choice a selector's value makes among count choices: none, or
        the choice's index. */
    static std::optional<std::uint32_t> SelectorToIndex(float value, std::uint32_t count);

    void OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t origin) override;
    void OnCurrentPresetChanged() override;

    const AmountCells& GetAmountCells() const { return mAmountCells; }
    const CellAmounts& GetCellAmounts() const { return mCellAmounts; }
    const Layout& GetLayout() const { return mLayout; }

private:
    void UpdateEngineAmount(std::uint32_t row, std::uint32_t col);
    void OnRowSourceChanged(std::uint32_t row, float value);
    void OnColDestChanged(std::uint32_t col, float value);
    void WriteEngineAmount(std::uint32_t source, std::uint32_t dest, float value);
    /** The selector's current float (0 for data, logged). */
    float SelectorValue(std::uint32_t id) const;

    BaseController* mController;
    Layout mLayout;
    std::vector<std::optional<std::uint32_t>> mRowSources;
    std::vector<std::optional<std::uint32_t>> mColDests;
    AmountCells mAmountCells;
    CellAmounts mCellAmounts;
    bool mListensToPresets = false;
    bool mConstructed = false;
};

} // namespace Corvane::WrapperLib
