#pragma once
// Hashes, Base64 and random bytes, on OpenSSL's libcrypto (kept inside the .cpp). Byte strings
// are std::string: a digest is its raw bytes, ToHex writes them as lower-case hex.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class Crypto {
  public:
    static std::string Sha1(std::string_view data);  // 20 bytes
    static std::string Md5(std::string_view data);   // 16 bytes
    static std::string ToHex(std::string_view bytes);

    // Standard Base64 (RFC 4648) with padding. Decoding is strict: a text with characters
    // outside the alphabet, bad padding or a length that is no multiple of 4 gives nothing.
    static std::string                Base64Encode(std::string_view bytes);
    static std::optional<std::string> Base64Decode(std::string_view text);

    // Bytes from the system's cryptographic random source, never from the game's seeded
    // generator: nonces must not repeat between runs.
    static std::string RandomBytes(std::size_t count);
};
