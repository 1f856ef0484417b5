#include "jucecorvanelib/src/actions/ParamCopier.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Undo/IUndoSystem.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <climits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using DeclarativeUI::ParametersAttributes;

/** 0 when missing. */
int IntAttribute(const XmlNode& node, std::string_view name, const DeclarativeUI::SShared& context, int minimum,
                 int maximum)
{
    const XmlAttribute* attribute = XMLUtils::FindAttribute(name, &node, nullptr);
    return attribute == nullptr
               ? 0
               : XMLUtils::ReadAttributeInRange<int>(*attribute, context.GetDoubleConstants(), minimum, maximum);
}

bool IsOne(const XmlNode& node, std::string_view name, const DeclarativeUI::SShared& context)
{
    return IntAttribute(node, name, context, INT_MIN, INT_MAX) == 1;
}
} // namespace

std::unique_ptr<ParamCopier> ParamCopier::Create(XmlNode& node, const std::string& title,
                                                 DeclarativeUI::SShared& context)
{
    const ParametersAttributes parameters(node, title, context, "param");
    Settings settings;
    // Both count and step between parameters, within one instrument's.
    const int maximum = ParametersAttributes::MaxParamCount(context);
    settings.selectors = IntAttribute(node, "selectors_count", context, INT_MIN, maximum);
    const int jump = IntAttribute(node, "jump", context, -maximum, maximum);
    settings.isData = IsOne(node, "is_data", context);
    settings.copyAsReset = IsOne(node, "reset", context);
    settings.pasteInSelected = IsOne(node, "paste-in-selected", context);
    settings.notEmpty = IsOne(node, "not-empty", context);

    const std::vector<int>& ids = parameters.paramIndices;
    const int n = settings.selectors;
    if (n < 1 || ids.size() != static_cast<std::size_t>(n) + 3)
        CORVANE_THROW("[ParamCopier] invalid number of parameters :" + std::to_string(ids.size()));
    const int first = ids[static_cast<std::size_t>(n)];
    settings.blockSize = ids[static_cast<std::size_t>(n) + 1] - first + 1;
    if (settings.blockSize < 1)
        CORVANE_THROW("[ParamCopier] the last parameter of the first block comes before its first one");

    std::vector<int> bound(ids.begin(), ids.begin() + n);
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < settings.blockSize; ++k)
            bound.push_back(first + j * (settings.blockSize + jump) + k);
    bound.push_back(ids.back());
    auto copier = std::make_unique<ParamCopier>(title, context.controllerGenerator, bound, settings);
    copier->SetTransactionName(XMLUtils::GetAttributeOr("transaction_name", &node, nullptr, ""));
    return copier;
}

ParamCopier::ParamCopier(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                         const std::vector<int>& paramIds, const Settings& settings)
    : IViewControlled(generator, paramIds, nullptr), ISmartComponentListener(title), mSettings(settings)
{
    const auto entries = static_cast<std::size_t>(settings.selectors) * static_cast<std::size_t>(settings.blockSize);
    if (settings.isData)
        mData.resize(entries);
    else
        mValues.resize(entries);

    RegisterSignal("CopySignal", &mCopySignal);
    RegisterSignal("PasteSignal", &mPasteSignal);
    RegisterSignal("CopySignalVoid", &mCopySignalVoid);
    RegisterSignal("PasteSignalVoid", &mPasteSignalVoid);

    RegisterSlot<void()>("Copy", [this] { CopySelected(mSettings.copyAsReset); });
    RegisterSlot<void()>("CopyAsReset", [this] { CopySelected(true); });
    RegisterSlot<void()>("Paste", [this] { Paste(); });
    RegisterSlot<void()>("PasteFirst", [this] {
        if (IUndoSystem* undo = FindUndo())
        {
            std::string name = mTransactionName.empty() ? GetListenerName() : mTransactionName;
            const auto at = mTransactionName.empty() ? std::string::npos : name.find('@');
            if (at != std::string::npos)
                name.replace(at, 1, std::to_string(SelectedBlock() + 1));
            undo->BeginTransaction(name, true);
        }
        Paste();
    });
    RegisterSlot<void()>("PasteLast", [this] {
        Paste();
        if (IUndoSystem* undo = FindUndo())
            undo->EndTransaction(false);
    });
    RegisterSlot<void(int)>("CopyAtIndex", [this](int block) {
        if (!InRange(block))
            return;
        mCopiedCount = 0;
        CopyAtIndex(block, mSettings.copyAsReset, true);
    });
    RegisterSlot<void(int)>("CopyAtIndexAsReset", [this](int block) {
        if (!InRange(block))
            return;
        mCopiedCount = 0;
        CopyAtIndex(block, true, true);
    });
    RegisterSlot<void(int)>("PasteAtIndex", [this](int block) {
        if (InRange(block))
            PasteFrom(block, true);
    });
}

IParameterController& ParamCopier::BlockController(int block, int k) const
{
    return GetParameterControllerAt(static_cast<std::size_t>(mSettings.selectors + block * mSettings.blockSize + k));
}

bool ParamCopier::IsSelectorAt(int block, float value) const
{
    return GetParameterControllerAt(static_cast<std::size_t>(block)).GetValue() == value;
}

int ParamCopier::SelectedBlock() const
{
    const int index = GetParameterControllerAt(GetParamCount() - 1).GetDiscreteIndex();
    return mSettings.notEmpty ? index : index - 1;
}

bool ParamCopier::InRange(int block) const
{
    if (block >= 0 && block < mSettings.selectors)
        return true;
    CLOG("gui", CLog::kError, "[ParamCopier] block index out of range: ", block);
    return false;
}

IUndoSystem* ParamCopier::FindUndo() const
{
    IPresetManager* presets = GetGenerator() != nullptr ? GetGenerator()->GetPresetManager() : nullptr;
    return presets != nullptr ? presets->GetUndoSystem() : nullptr;
}

bool ParamCopier::CopyAtIndex(int block, bool asReset, bool notify)
{
    for (int i = 0; i < mSettings.blockSize; ++i)
    {
        const IParameterController& controller = BlockController(block, i);
        const auto slot = static_cast<std::size_t>(mCopiedCount);
        if (mSettings.isData)
        {
            if (!controller.IsData())
                return false;
            const IParameterController::DataBytes bytes = controller.GetDataValue();
            const std::size_t size = bytes.data != nullptr ? bytes.size : 0;
            if (size > kMaxDataSize)
            {
                CLOG("parameters", CLog::kError, "[Param Copier] : param data is bigger than max allowed : ", size);
                return false;
            }
            mData[slot].assign(bytes.data, bytes.data + size);
        }
        else
        {
            if (controller.IsData())
                return false;
            mValues[slot] =
                asReset && controller.IsResetable() ? controller.GetDefaultValue() : controller.GetValue();
        }
        ++mCopiedCount;
    }
    mCopySignal(block);
    if (notify)
        mCopySignalVoid();
    return true;
}

void ParamCopier::CopySelected(bool asReset)
{
    mCopiedCount = 0;
    for (int b = 0; b < mSettings.selectors; ++b)
        if (IsSelectorAt(b, 1.0f))
            CopyAtIndex(b, asReset, false);
    mCopySignalVoid();
}

void ParamCopier::PasteFrom(int first, bool notify)
{
    // Nothing copied: a paste into the selected blocks would write an empty clipboard.
    if (mSettings.pasteInSelected && mCopiedCount < mSettings.blockSize)
        return;
    const int copiedBlocks = mCopiedCount / mSettings.blockSize;
    for (int i = 0; i < mSettings.selectors; ++i)
    {
        int source = 0;
        if (mSettings.pasteInSelected)
        {
            if (IsSelectorAt(i, 0.0f))
                continue;
        }
        else
        {
            if (i < first)
                continue;
            if (i >= first + copiedBlocks)
                break;
            source = i - first;
        }
        for (int j = 0; j < mSettings.blockSize; ++j)
        {
            const auto entry = static_cast<std::size_t>(source * mSettings.blockSize + j);
            IParameterController& controller = BlockController(i, j);
            if (mSettings.isData)
                controller.SetData(mData[entry].data(), mData[entry].size(), true);
            else
                controller.OnGuiValueChanged(mValues[entry], true);
        }
        mPasteSignal(i);
    }
    if (notify)
        mPasteSignalVoid();
}

void ParamCopier::Paste()
{
    if (mCopiedCount < mSettings.blockSize)
        return;
    // Without a selected block there is nowhere to paste.
    const int first = SelectedBlock();
    if (first >= 0 || mSettings.pasteInSelected)
        PasteFrom(first, false);
    mPasteSignalVoid();
}

} // namespace Corvane::JuceCorvaneLib
