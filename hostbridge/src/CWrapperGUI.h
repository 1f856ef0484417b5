#pragma once

#include "platform/aax/AAX_CEffectGUI.h"

namespace Corvane::HostBridge
{

class IFakeHost;

/** The instance's AAX GUI object: shows the plug-in's own editor inside the
    host's view container through the instance's in-process host, which
    opens, sizes, idles and closes it. Draws nothing itself; without an
    in-process host every call only logs. Main thread. */
class CWrapperGUI : public AAX_CEffectGUI
{
public:
    /** The factory the description registers (procedure id 1). */
    static AAX_IEffectGUI* Create();

    CWrapperGUI();
    ~CWrapperGUI() override;

    AAX_Result GetViewSize(AAX_Point* size) override;
    AAX_Result TimerWakeup() override;

protected:
    void CreateViewContents() override;
    void CreateViewContainer() override;
    void DeleteViewContainer() override;

private:
    /** The instance's in-process host, not owned; taken at each attachment. */
    IFakeHost* mHost = nullptr;
};

} // namespace Corvane::HostBridge
