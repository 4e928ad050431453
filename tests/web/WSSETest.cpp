// The WSSE token parts: digests against values computed with the openssl command line, the
// creation time in UTC from the engine's wall clock, and random nonces.

#include <gtest/gtest.h>

#include <set>

#include "engine/base/Crypto.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/core/Engine.h"
#include "web/WSSE.h"

namespace {

TEST(WSSE, DigestsMatchAnotherToolsValues) {
    // Each expected value is the output of
    //   { printf %s NONCE | base64 -d; printf %s CREATED PASSWORD; } | openssl dgst -sha1 -binary
    //   | base64
    struct Case {
        const char* nonce;
        const char* created;
        const char* password;
        const char* digest;
    };
    const Case cases[] = {
        {"MDk6MDU6MDJaMDAwMDAx", "2025-03-07T09:05:02Z", "Xy7$kLm3!qRt",
         "pn9cYsLKHHUc2rSLBXLkQj6w78c="},
        {"MDk6MDU6MDJaMDAwMDAx", "2025-03-07T09:05:03Z", "Xy7$kLm3!qRt",
         "MkoCrxpg3zKQLfhGz1VVzEiTTM4="},
        {"AAECAwQFBgcICQoLDA3/", "2025-03-07T09:05:02Z", "Xy7$kLm3!qRt",
         "1+w+nXULUmKdnSNNEdWcJbjO8jg="},
        {"AAECAwQFBgcICQoLDA3/", "2025-03-07T09:05:02Z", "", "rrgjYlpkEsSwk4DVwuCPdSwE/sc="},
        {"AAECAwQFBgcICQoLDA3/", "2025-03-07T09:05:02Z", "pässwörd",
         "qRCTNkqNM2bVqAt5d4SpTu45fmY="},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WSSE::BuildPassDigest(c.nonce, c.created, c.password), c.digest)
            << c.nonce << " " << c.created << " " << c.password;
    Log::SetStandardSink(false);
    EXPECT_EQ(WSSE::BuildPassDigest("not base64!", "2025-03-07T09:05:02Z", "p"), "");
    Log::SetStandardSink(true);
}

TEST(WSSE, CreatedIsUtcFromTheEngineClock) {
    Engine::Reset();
    ASSERT_TRUE(WallClock::SetTimeZone("Asia/Tokyo"));
    ASSERT_TRUE(WallClock::Set("2025-03-07T23:30:59Z"));  // already the 8th in Tokyo
    EXPECT_EQ(WSSE::MakeCreated(), "2025-03-07T23:30:59Z");
    Engine::RunFor(1.0f);
    EXPECT_EQ(WSSE::MakeCreated(), "2025-03-07T23:31:00Z");
    Engine::Reset();
}

TEST(WSSE, NoncesAreFreshInTheSameSecondAndDecodeTo15Bytes) {
    Engine::Reset();
    ASSERT_TRUE(WallClock::Set("2025-03-07T09:05:02Z"));  // the clock stands still meanwhile
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const std::string nonce = WSSE::MakeNonceForPasswordDigest();
        EXPECT_EQ(nonce.size(), 20u);
        const auto bytes = Crypto::Base64Decode(nonce);
        ASSERT_TRUE(bytes) << nonce;
        EXPECT_EQ(bytes->size(), 15u);
        seen.insert(nonce);
    }
    EXPECT_EQ(seen.size(), 20u);
    Engine::Reset();
}

}  // namespace
