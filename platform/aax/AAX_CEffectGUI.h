#pragma once

#include "platform/aax/AAX_IEffectGUI.h"

/** The library's GUI object: keeps the instance's parameters object and,
    while the host shows the view, its view container. Attaching a container
    runs CreateViewContents then CreateViewContainer; detaching runs
    DeleteViewContainer first. A plug-in derives from it. */
class AAX_CEffectGUI : public AAX_IEffectGUI
{
public:
    AAX_CEffectGUI();
    ~AAX_CEffectGUI() override;

    AAX_CEffectGUI(const AAX_CEffectGUI&) = delete;
    AAX_CEffectGUI& operator=(const AAX_CEffectGUI&) = delete;

    AAX_Result Initialize(AAX_IEffectParameters* effectParameters) override;
    /** Detaches a container still attached. */
    AAX_Result Uninitialize() override;
    AAX_Result SetViewContainer(AAX_IViewContainer* container) override;
    /** Leaves the point as it is. */
    AAX_Result GetViewSize(AAX_Point* size) override;
    AAX_Result TimerWakeup() override;

protected:
    virtual void CreateViewContents() = 0;
    virtual void CreateViewContainer() = 0;
    virtual void DeleteViewContainer() = 0;

    AAX_IEffectParameters* GetEffectParameters() const { return mEffectParameters; }
    AAX_IViewContainer* GetViewContainer() const { return mViewContainer; }

private:
    AAX_IEffectParameters* mEffectParameters = nullptr;
    AAX_IViewContainer* mViewContainer = nullptr;
};
