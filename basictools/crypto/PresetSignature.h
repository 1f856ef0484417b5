#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Poco::Crypto
{
class RSAKey;
}

namespace Corvane
{

/** Checks that a list of strings was signed with the private half of a public
    RSA key: PKCS#1 v1.5 over SHA-1. The signed message is every string in
    turn, each as a 4-byte big-endian length followed by its bytes, so that
    ["ab", "c"] and ["a", "bc"] are different messages.

    Verification never throws: a bad signature, hex text or key gives false.
    Any thread may verify at any time. */
class PresetSignature
{
public:
    /** Throws CException "Invalid public key" when the text holds no RSA
        public key in PEM form. */
    explicit PresetSignature(const std::string& publicKeyPem);
    ~PresetSignature();

    PresetSignature(const PresetSignature&) = default;
    PresetSignature& operator=(const PresetSignature&) = default;

    /** The checker of the key compiled into the module, built on first use
        (at start-up by the plug-in). */
    static const PresetSignature& Default();

    bool Verify(const std::vector<std::string>& strings, const std::vector<std::uint8_t>& signature) const noexcept;
    /** Verify with the signature written in hexadecimal digits (either case). */
    bool VerifyHex(const std::vector<std::string>& strings, const std::string& hexSignature) const noexcept;

private:
    std::shared_ptr<const Poco::Crypto::RSAKey> mKey;
};

} // namespace Corvane
