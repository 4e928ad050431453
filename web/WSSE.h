#pragma once
// The parts of the WSSE UsernameToken that signs every tournament request ("X-WSSE" header):
// the creation time, the nonce and the password digest. Static operations only.

#include <string>
#include <string_view>

class WSSE {
  public:
    WSSE() = delete;

    // Now in UTC from the engine's wall clock: "2025-03-07T09:05:02Z".
    static std::string MakeCreated();
    // 15 bytes of the system's random source in standard Base64: 20 characters, fresh for every
    // request (a time-of-day nonce would repeat for every request made in the same second).
    static std::string MakeNonceForPasswordDigest();
    // Base64(SHA-1(Base64-decoded nonce + created + password)): 28 characters. A nonce that is no
    // Base64 gives an empty digest, with a warning.
    static std::string BuildPassDigest(std::string_view _nonceForPassDigest,
                                       std::string_view _created, std::string_view _password);
};
