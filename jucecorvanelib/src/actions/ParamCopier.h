#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IUndoSystem;

namespace DeclarativeUI
{
class SShared;
}

/** The action "param_copier": copies and pastes whole blocks of a row of N
    blocks of B consecutive parameters (plain values or data, never a mix),
    each block with a selector parameter, through a clipboard of its own.
    A paste goes to the block the selection parameter names, to the block a
    slot gives, or into every selected block; "PasteFirst" … "PasteLast"
    over several copiers makes one named undo step.

    Bound list: the N selectors, the N × B block parameters (block j at
    N + j·B), the selection parameter last. Message thread only; owned by
    the UI builder. */
class ParamCopier : public DeclarativeUI::IViewControlled,
                    public DeclarativeUI::ISmartComponentListener,
                    public DeclarativeUI::Signals,
                    public DeclarativeUI::Slots
{
public:
    /** Data blocks longer than this are not copied. */
    static constexpr std::size_t kMaxDataSize = 1280;

    struct Settings
    {
        int selectors = 0;
        int blockSize = 0;
        bool isData = false;
        bool copyAsReset = false;
        bool pasteInSelected = false;
        /** Index 0 of the selection parameter is a block; else it means none. */
        bool notEmpty = false;
    };

    static std::unique_ptr<ParamCopier> Create(XmlNode& node, const std::string& title,
                                               DeclarativeUI::SShared& context);

    ParamCopier(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                const std::vector<int>& paramIds, const Settings& settings);

    void SetTransactionName(std::string name) { mTransactionName = std::move(name); }

    /** Appends block b to the clipboard; false on a parameter of the other
        kind or data above the limit (what was copied before stays). */
    bool CopyAtIndex(int block, bool asReset, bool notify);
    void CopySelected(bool asReset);
    void Paste();
    void PasteFrom(int first, bool notify);
    int GetCopiedCount() const { return mCopiedCount; }

    void UpdateViewFromModel(int) override {}

private:
    using DeclarativeUI::IViewControlled::TryRegisterSignal;
    using DeclarativeUI::IViewControlled::TryRegisterSlot;
    using DeclarativeUI::Signals::TryRegisterSignal;
    using DeclarativeUI::Slots::TryRegisterSlot;

    IParameterController& BlockController(int block, int k) const;
    bool IsSelectorAt(int block, float value) const;
    int SelectedBlock() const;
    bool InRange(int block) const;
    IUndoSystem* FindUndo() const;

    Settings mSettings;
    std::string mTransactionName;
    std::vector<float> mValues;
    std::vector<std::vector<std::uint8_t>> mData;
    int mCopiedCount = 0;
    boost::signals2::signal<void(int)> mCopySignal;
    boost::signals2::signal<void(int)> mPasteSignal;
    boost::signals2::signal<void()> mCopySignalVoid;
    boost::signals2::signal<void()> mPasteSignalVoid;
};

} // namespace Corvane::JuceCorvaneLib
