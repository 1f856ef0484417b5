/*
 * Defines, in one translation unit, the iid member each NKS interface class declares.
 */
#include "platform/nks/INKS1Plugin.h"
#include "platform/nks/INKSHostExtension.h"
#include "platform/nks/INKSMetadataPlugin.h"

namespace nks
{
DEF_CLASS_IID(INKS1Plugin)
DEF_CLASS_IID(INKSMetadataPlugin)
DEF_CLASS_IID(INKSHostExtension)
} // namespace nks
