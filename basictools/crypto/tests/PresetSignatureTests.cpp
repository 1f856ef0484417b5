#include "basictools/crypto/PresetSignature.h"

#include "basictools/exception/CException.h"

#include <gtest/gtest.h>

#include <Poco/Crypto/RSADigestEngine.h>
#include <Poco/Crypto/RSAKey.h>

#include <cstdio>
#include <memory>
#include <sstream>

using Corvane::CException;
using Corvane::PresetSignature;
using Bytes = std::vector<std::uint8_t>;

namespace
{
/** Key pairs made for the test run; no private key lives in the repository. */
class PresetSignatureTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sSigner = std::make_unique<Poco::Crypto::RSAKey>(Poco::Crypto::RSAKey::KL_2048, Poco::Crypto::RSAKey::EXP_LARGE);
    }
    static void TearDownTestSuite()
    {
        sSigner.reset();
    }

    static std::string PublicPem(const Poco::Crypto::RSAKey& key)
    {
        std::ostringstream pem;
        key.save(&pem);
        return pem.str();
    }

    /** Signs the strings framed as the format says: a 4-byte big-endian
        length before each string. */
    static Bytes Sign(const std::vector<std::string>& strings)
    {
        std::string message;
        for (const auto& text : strings)
        {
            const auto size = static_cast<std::uint32_t>(text.size());
            message += {char(size >> 24), char(size >> 16), char(size >> 8), char(size)};
            message += text;
        }
        Poco::Crypto::RSADigestEngine engine(*sSigner, "SHA1");
        engine.update(message);
        const auto& signature = engine.signature();
        return Bytes(signature.begin(), signature.end());
    }

    static std::string Hex(const Bytes& bytes, bool upper = false)
    {
        std::string text;
        char digits[3];
        for (auto byte : bytes)
        {
            std::snprintf(digits, sizeof digits, upper ? "%02X" : "%02x", byte);
            text += digits;
        }
        return text;
    }

    static inline std::unique_ptr<Poco::Crypto::RSAKey> sSigner;
};
} // namespace

TEST_F(PresetSignatureTest, VerifiesFramedStringsSignedWithSha1)
{
    const PresetSignature check(PublicPem(*sSigner));
    const std::vector<std::string> strings{"preset", "bank"};
    const Bytes signature = Sign(strings);
    ASSERT_EQ(signature.size(), 256u);

    EXPECT_TRUE(check.Verify(strings, signature));
    EXPECT_TRUE(check.VerifyHex(strings, Hex(signature)));
    EXPECT_TRUE(check.VerifyHex(strings, Hex(signature, true)));
    EXPECT_TRUE(check.Verify({}, Sign({})));
}

TEST_F(PresetSignatureTest, AnyChangeFailsTheCheck)
{
    const PresetSignature check(PublicPem(*sSigner));
    const Bytes signature = Sign({"preset", "bank"});

    EXPECT_FALSE(check.Verify({"preset", "Bank"}, signature));
    EXPECT_FALSE(check.Verify({"preset"}, signature));
    EXPECT_FALSE(check.Verify({"preset", "bank", ""}, signature));

    Bytes flipped = signature;
    flipped[100] ^= 0x01;
    EXPECT_FALSE(check.Verify({"preset", "bank"}, flipped));
    EXPECT_FALSE(check.Verify({"preset", "bank"}, Bytes(signature.begin(), signature.end() - 1)));
    EXPECT_FALSE(check.Verify({"preset", "bank"}, {}));

    const Poco::Crypto::RSAKey other(Poco::Crypto::RSAKey::KL_2048, Poco::Crypto::RSAKey::EXP_LARGE);
    EXPECT_FALSE(PresetSignature(PublicPem(other)).Verify({"preset", "bank"}, signature));

    EXPECT_FALSE(check.Verify({"a", "bc"}, Sign({"ab", "c"}))) << "framing keeps the string boundaries";
}

TEST_F(PresetSignatureTest, BadHexGivesFalseWithoutThrowing)
{
    const PresetSignature check(PublicPem(*sSigner));
    const std::string hex = Hex(Sign({"preset"}));
    EXPECT_FALSE(check.VerifyHex({"preset"}, hex.substr(1)));  // odd length
    EXPECT_FALSE(check.VerifyHex({"preset"}, "zz" + hex.substr(2)));
    EXPECT_FALSE(check.VerifyHex({"preset"}, ""));
}

TEST_F(PresetSignatureTest, MalformedKeyIsRefused)
{
    for (const std::string& pem : {std::string(), std::string("not a key"),
                                  std::string("-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n")})
    {
        try
        {
            PresetSignature check(pem);
            ADD_FAILURE() << "accepted: " << pem;
        }
        catch (const CException& e)
        {
            EXPECT_EQ(e.Message(), "Invalid public key");
        }
    }
}

TEST_F(PresetSignatureTest, CompiledKeyLoads)
{
    const PresetSignature& shipped = PresetSignature::Default();
    EXPECT_EQ(&shipped, &PresetSignature::Default());
    EXPECT_FALSE(shipped.Verify({"preset", "bank"}, Sign({"preset", "bank"}))) << "a test key is not the shipped key";
}
