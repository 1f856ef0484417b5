/*
 * Builds leaves that keep the address of a preset record, which must therefore outlive the node.
 */
#include "jucecorvanelib/src/MultiColumnBrowser/MCBPresetTreeNode.h"

#include "jucecorvanelib/src/Preset/PresetDataId.h"

namespace Corvane::JuceCorvaneLib
{

MCBPresetTreeNode::MCBPresetTreeNode(const PresetDataId& record) : MCBTreeNode(record.name, true), preset(&record) {}

MCBPresetTreeNode::~MCBPresetTreeNode() = default;

} // namespace Corvane::JuceCorvaneLib
