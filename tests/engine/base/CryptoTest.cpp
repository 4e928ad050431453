// Hashes and Base64 against published test vectors, strict decoding, and random bytes.

#include <gtest/gtest.h>

#include <set>

#include "engine/base/Crypto.h"

namespace {

// The digests come back as raw bytes, so ToHex turns them into lower-case text for the comparison.
TEST(Crypto, DigestsMatchPublishedVectors) {
    struct Case {
        const char* input;
        const char* sha1;
        const char* md5;
    };
    // RFC 3174 and RFC 1321 vectors.
    const Case cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d", "900150983cd24fb0d6963f7d28e17f72"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1", "8215ef0796a20bcaaae116d3876c664a"},
        {"message digest", "c12252ceda8be8994d5fa0290a47231c1d16aae3",
         "f96b697d7cb7938d525a2f31aaf161d0"},
    };
    // The 56-byte input leaves no room in its 64-byte block for the padding byte and the 8-byte
    // length, so both hashes have to process a second block.
    for (const Case& c : cases) {
        EXPECT_EQ(Crypto::ToHex(Crypto::Sha1(c.input)), c.sha1) << c.input;
        EXPECT_EQ(Crypto::ToHex(Crypto::Md5(c.input)), c.md5) << c.input;
    }
}

// Lengths 0 to 6 cover each remainder by three: one byte left over gives two "=", two give one,
// and none gives no padding.
TEST(Crypto, Base64RoundTripsTheRfcVectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, encoded] : cases) {
        EXPECT_EQ(Crypto::Base64Encode(plain), encoded) << plain;
        EXPECT_EQ(Crypto::Base64Decode(encoded), plain) << encoded;
    }
    // The explicit length is needed because the data starts with a zero byte, which would
    // otherwise end the string at once.
    const std::string binary("\x00\xff\x10\x80\x00", 5);
    EXPECT_EQ(Crypto::Base64Decode(Crypto::Base64Encode(binary)), binary);
}

// Covers missing or misplaced padding, foreign characters, white space, and two complete texts
// joined together.
TEST(Crypto, Base64DecodingRefusesWhatIsNotBase64) {
    for (const char* text :
         {"Zg=", "Zg", "Z===", "Zm9v!A==", "Zm 9v", "=Zm9", "Zg==Zg==", "Zm9\nv"})
        EXPECT_FALSE(Crypto::Base64Decode(text)) << text;
}

// Fifteen bytes are 120 random bits, so a repeat within 50 draws would point to a broken generator
// and not to chance.
TEST(Crypto, RandomBytesHaveTheirLengthAndDoNotRepeat) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string b = Crypto::RandomBytes(15);
        EXPECT_EQ(b.size(), 15u);
        seen.insert(b);
    }
    EXPECT_EQ(seen.size(), 50u);
    EXPECT_TRUE(Crypto::RandomBytes(0).empty());
}

}  // namespace
