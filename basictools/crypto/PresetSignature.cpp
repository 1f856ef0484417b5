#include "basictools/crypto/PresetSignature.h"

#include "basictools/crypto/PresetPublicKey.h"
#include "basictools/exception/CException.h"
#include "basictools/stl/StlUtils.h"

#include <Poco/Crypto/RSADigestEngine.h>
#include <Poco/Crypto/RSAKey.h>

#include <limits>
#include <sstream>

namespace Corvane
{

PresetSignature::PresetSignature(const std::string& publicKeyPem)
{
    try
    {
        std::istringstream pem(publicKeyPem);
        mKey = std::make_shared<const Poco::Crypto::RSAKey>(&pem);
    }
    catch (const std::exception&)
    {
        CORVANE_THROW("Invalid public key");
    }
}

PresetSignature::~PresetSignature() = default;

const PresetSignature& PresetSignature::Default()
{
    static const PresetSignature instance(kPresetPublicKeyPem);
    return instance;
}

bool PresetSignature::Verify(const std::vector<std::string>& strings,
                             const std::vector<std::uint8_t>& signature) const noexcept
{
    try
    {
        Poco::Crypto::RSADigestEngine engine(*mKey, Poco::Crypto::RSADigestEngine::DIGEST_SHA1);
        for (const auto& text : strings)
        {
            if (text.size() > std::numeric_limits<std::uint32_t>::max())
                return false; // its length cannot be framed
            const auto size = static_cast<std::uint32_t>(text.size());
            const unsigned char length[4] = {static_cast<unsigned char>(size >> 24),
                                             static_cast<unsigned char>(size >> 16),
                                             static_cast<unsigned char>(size >> 8), static_cast<unsigned char>(size)};
            engine.update(length, sizeof length);
            engine.update(text.data(), text.size());
        }
        return engine.verify(Poco::DigestEngine::Digest(signature.begin(), signature.end()));
    }
    catch (...)
    {
        return false;
    }
}

bool PresetSignature::VerifyHex(const std::vector<std::string>& strings, const std::string& hexSignature) const noexcept
{
    try
    {
        const auto signature = HexStringToBytes(hexSignature);
        return !signature.empty() && Verify(strings, signature);
    }
    catch (...)
    {
        return false;
    }
}

} // namespace Corvane
