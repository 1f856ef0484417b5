// The drawing and regeneration tools over the basic multi-segment editor,
// made once here for the "regen-drawing_multisegment" and
// "regen-drawing_loopablemultisegment" elements.
#include "jucecorvanelib/src/widgets/MsegRegenDrawingFeature.h"

#include "jucecorvanelib/src/widgets/BasicMultiPointEnvelopEditor.h"
#include "jucecorvanelib/src/widgets/LoopableMultipointEnvelopEditor.h"

namespace Corvane::JuceCorvaneLib
{

template class MsegRegenDrawingFeature<BasicMultiPointEnvelopEditor>;
template class MsegRegenDrawingFeature<LoopableMultipointEnvelopEditor>;

} // namespace Corvane::JuceCorvaneLib
