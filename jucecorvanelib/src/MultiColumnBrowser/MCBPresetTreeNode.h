#pragma once

#include "jucecorvanelib/src/MultiColumnBrowser/MCBTreeNode.h"

namespace Corvane::JuceCorvaneLib
{

class PresetDataId;

/** A leaf that stands for one preset record, named after it. The record is
    borrowed from the list that fills the browser. */
class MCBPresetTreeNode : public MCBTreeNode
{
public:
    explicit MCBPresetTreeNode(const PresetDataId& record);
    ~MCBPresetTreeNode() override;

    const PresetDataId* preset = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
