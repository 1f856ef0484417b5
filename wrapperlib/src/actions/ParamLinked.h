#pragma once

#include "wrapperlib/src/actions/IParamAction.h"
#include "wrapperlib/src/actions/ParamIdResolver.h"

#include "basictools/xml/XmlDocument.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{
class SShared;
}

namespace Corvane::WrapperLib
{

class BaseController;

/** A "param_linked" action: when one member of its group changes, every
    other member takes the same normalised value, or its complement where
    exactly one of the two is reversed. A link parameter switches the group
    (on above 0; switching it on snaps every member to the first one's
    value); a one-way group lets only its masters drive. While a preset
    loads only masters relay. Relayed writes keep the origin of the change
    that caused them. A slot record keeps its links in a list of their own. */
class ParamLinked : public IParamAction
{
public:
    struct Member
    {
        std::uint32_t mId = kNoParamId;
        bool mReverse = false;
        bool mMaster = false;
    };

    /** Reads the element and registers the group for the link parameter and
        its members; none when "omnirack" is true. A reversed member of a
        part slot records the first master's id in its descriptor, for the
        engine side. Throws CException on a configuration error, leaving
        nothing registered. */
    static std::unique_ptr<ParamLinked> Create(XmlNode& element, const ParamIdResolver& resolver,
                                               BaseController& controller,
                                               JuceCorvaneLib::DeclarativeUI::SShared& context);

    ParamLinked(BaseController& controller, std::uint32_t linkId, std::vector<Member> members, bool oneWay);
    ~ParamLinked() override = default;

    void OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t origin) override;

    std::uint32_t GetLinkId() const { return mLinkId; }
    const std::vector<Member>& GetMembers() const { return mMembers; }
    bool IsActive() const { return mActive; }
    bool IsOneWay() const { return mOneWay; }

private:
    /** The member record of an id: the first one (for the master flag) or the
        last one (for the reverse flag); null when the id is no member. */
    const Member* FindFirst(std::uint32_t id) const;
    const Member* FindLast(std::uint32_t id) const;
    void SnapToFirstMember(std::uint32_t origin);
    void Relay(std::uint32_t id, float value, std::uint32_t origin);

    BaseController& mController;
    std::uint32_t mLinkId;
    std::vector<Member> mMembers;
    bool mOneWay;
    bool mActive;
    /** The member whose change is being relayed (kNoParamId when idle): the
        echoes of the relay's own writes are not relayed again. */
    std::uint32_t mBusyId = kNoParamId;
};

} // namespace Corvane::WrapperLib
