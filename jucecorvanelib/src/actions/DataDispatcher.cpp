#include "jucecorvanelib/src/actions/DataDispatcher.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

namespace Corvane::JuceCorvaneLib
{
namespace
{
constexpr const char* kBlockError = "Data Dispatcher : there is more target blocks than available data !";
/** The float closest to 1 / 255. */
constexpr float kByteScale = 0.003921569f;

float ReadFloat(const XmlNode& node, const char* name, float defaultValue)
{
    const XmlAttribute* attribute = XMLUtils::FindAttribute(name, &node, nullptr);
    return attribute == nullptr ? defaultValue : XMLUtils::ReadAttributeInRange<float>(*attribute, -FLT_MAX, FLT_MAX);
}

int Target(XmlNode& node, DeclarativeUI::SShared& context)
{
    const std::string nodeName(XMLUtils::NameOf(node));
    return DeclarativeUI::ParametersAttributes::ReadSingleParam(
               node, nodeName, XMLUtils::FindAttribute("forward_to", &node, nullptr), context)
        .paramIndex;
}
} // namespace

std::unique_ptr<DataDispatcher> DataDispatcher::Create(XmlNode& node, const std::string& title,
                                                       DeclarativeUI::SShared& context)
{
    const DeclarativeUI::ParametersAttributes source(node, title, context, "param");
    const bool blockForm = XMLUtils::FirstChildElement(node) != nullptr;
    std::vector<DataBlock> blocks;
    std::vector<std::uint8_t> checks;
    if (blockForm)
    {
        DeclarativeUI::ForEachChildNode(
            node, context,
            [&](XmlNode* child) {
                const std::string_view tag = XMLUtils::NameOf(*child);
                if (tag != "data_block")
                    CORVANE_THROW("[DATA DISPATCHER] Unknown node " + std::string(tag));
                const auto& constants = context.GetDoubleConstants();
                const int skip = XMLUtils::GetAttribute<int>("skip", child, nullptr, 0, constants, INT_MAX);
                if (skip != 0)
                {
                    blocks.push_back({-1, skip});
                    checks.push_back(1);
                    return;
                }
                const int target = Target(*child, context);
                const int size = XMLUtils::GetAttribute<int>("block_size", child, nullptr, 4, constants, INT_MAX);
                const std::uint8_t check =
                    static_cast<std::uint8_t>(
                    XMLUtils::GetAttribute<int>("check_value", child, nullptr, 1, constants, 255));
                blocks.push_back({target, size});
                checks.push_back(check);
            },
            0);
    }
    else
        blocks.push_back({Target(node, context), 4});
    const float ifDestEquals = ReadFloat(node, "if_dest_equals", -1.0f);
    const float destOffset = ReadFloat(node, "dest_offset", 0.0f);
    auto dispatcher = std::make_unique<DataDispatcher>(title, context.controllerGenerator, source.paramIndex, blockForm,
                                                       std::move(blocks), std::move(checks), ifDestEquals, destOffset);
    dispatcher->SetBuildDataWhenChildrenChanged(
        XMLUtils::GetXmlBoolAttributeOr("build_data_when_children_changed", &node, nullptr, false));
    return dispatcher;
}

namespace
{
std::vector<int> BoundIds(int sourceId, const std::vector<DataDispatcher::DataBlock>& blocks)
{
    std::vector<int> ids{sourceId};
    for (const auto& block : blocks)
        if (block.paramId != -1)
            ids.push_back(block.paramId);
    return ids;
}
} // namespace

DataDispatcher::DataDispatcher(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                               int sourceId, bool blockForm, std::vector<DataBlock> blocks,
                               std::vector<std::uint8_t> checkValues, float ifDestEquals, float destOffset)
    : IViewControlled(generator, BoundIds(sourceId, blocks), nullptr), ISmartComponentListener(title),
      mSourceId(sourceId), mBlockForm(blockForm), mBlocks(std::move(blocks)), mCheckValues(std::move(checkValues)),
      mIfDestEquals(ifDestEquals), mDestOffset(destOffset)
{
}

void DataDispatcher::UpdateViewFromModel(int paramId)
{
    if (mBusy)
        return;
    mBusy = true;
    try
    {
        if (paramId != mSourceId)
            UpdateViewWhenChildrenChange(paramId);
        else if (mBlockForm)
            DispatchBlocks();
        else
            DispatchSingle();
    }
    catch (...)
    {
        mBusy = false;
        throw;
    }
    mBusy = false;
}

void DataDispatcher::DispatchBlocks()
{
    const IParameterController::DataBytes source = GetParameterController(mSourceId).GetDataValue();
    std::size_t offset = 0;
    for (std::size_t i = 0; i < mBlocks.size(); ++i)
    {
        const DataBlock& block = mBlocks[i];
        const auto size = static_cast<std::size_t>(std::max(block.size, 0));
        if (offset + size > source.size)
        {
            CLOG_LOCATED("parameters", CLog::kError, kBlockError);
            break;
        }
        if (block.paramId != -1)
        {
            if (size == 1)
                SetParamNormValue(block.paramId, static_cast<float>(source.data[offset]) * kByteScale, true);
            else if (size == 4)
            {
                // Blocks follow each other byte by byte, so a float may sit at any offset.
                float value = 0.0f;
                std::memcpy(&value, source.data + offset, sizeof value);
                IParameterController& target = GetParameterController(block.paramId);
                if (mCheckValues[i] == 0 || target.GetValue() != value)
                    target.OnGuiValueChanged(value, false);
            }
            else
                GetParameterController(block.paramId).SetData(source.data + offset, size, false);
        }
        offset += size;
    }
}

void DataDispatcher::DispatchSingle()
{
    const int targetId = mBlocks.front().paramId;
    IParameterController& target = GetParameterController(targetId);
    const IParameterController& source = GetParameterController(mSourceId);
    if (target.IsDiscrete())
    {
        const int current = target.GetDiscreteIndex();
        if (mIfDestEquals != -1.0f && static_cast<float>(current) != mIfDestEquals)
            return;
        const int last = target.GetNbItems() - 1;
        // An index beyond the target's items would write a value outside 0..1.
        const int index = std::clamp(source.GetDiscreteIndex() + static_cast<int>(std::trunc(mDestOffset)), 0,
                                     std::max(last, 0));
        if (current == index)
            return;
        SetParamNormValue(targetId, last != 0 ? static_cast<float>(index) / static_cast<float>(last) : 0.0f, false);
        return;
    }
    const float current = target.GetValue();
    if (mIfDestEquals != -1.0f && current != mIfDestEquals)
        return;
    if (source.GetValue() == current)
        return;
    SetParamNormValue(targetId, source.GetValue(), false);
}

void DataDispatcher::UpdateViewWhenChildrenChange(int)
{
    if (!mBlockForm || !mBuildDataWhenChildrenChanged)
        return;
    IParameterController& source = GetParameterController(mSourceId);
    const IParameterController::DataBytes current = source.GetDataValue();
    // Bytes no block writes keep the source's own.
    std::vector<std::uint8_t> buffer(current.data, current.data + (current.data != nullptr ? current.size : 0));
    std::size_t offset = 0;
    for (const DataBlock& block : mBlocks)
    {
        const auto size = static_cast<std::size_t>(std::max(block.size, 0));
        if (offset + size > buffer.size())
        {
            CLOG_LOCATED("parameters", CLog::kError, kBlockError);
            break;
        }
        if (block.paramId != -1)
        {
            const IParameterController& target = GetParameterController(block.paramId);
            if (size == 1)
                buffer[offset] =
                    static_cast<std::uint8_t>(std::lround(std::clamp(target.GetValue(), 0.0f, 1.0f) * 255.0f));
            else if (size == 4)
            {
                const float value = target.GetValue();
                std::memcpy(buffer.data() + offset, &value, sizeof value);
            }
            else
            {
                const IParameterController::DataBytes bytes = target.GetDataValue();
                if (bytes.data != nullptr)
                    std::copy_n(bytes.data, std::min(size, bytes.size), buffer.data() + offset);
            }
        }
        offset += size;
    }
    source.SetData(buffer.data(), buffer.size(), false);
}

} // namespace Corvane::JuceCorvaneLib
