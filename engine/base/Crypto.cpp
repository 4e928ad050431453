/*
 * Wraps libcrypto for digests, Base64 and random bytes, with raw bytes held in std::string and
 * stricter input checks than the library's own Base64 decoder.
 */
#include "engine/base/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <random>

#include "engine/base/Log.h"

namespace {

// Gives the raw digest, or an empty string after logging when the library fails.
std::string Digest(const EVP_MD* md, std::string_view data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int  size = 0;
    if (EVP_Digest(data.data(), data.size(), out, &size, md, nullptr) != 1) {
        Log::Error("Crypto: the digest could not be computed");
        return {};
    }
    return std::string(reinterpret_cast<const char*>(out), size);
}

// '=' is left out, so the decoder refuses it anywhere but in the counted padding.
bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

}  // namespace

std::string Crypto::Sha1(std::string_view data) {
    return Digest(EVP_sha1(), data);
}

std::string Crypto::Md5(std::string_view data) {
    return Digest(EVP_md5(), data);
}

std::string Crypto::ToHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string           hex;
    hex.reserve(bytes.size() * 2);
    // Read as unsigned: a negative char would index outside the digits. 0x4f gives '4', then 'f'.
    for (unsigned char b : bytes) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex;
}

std::string Crypto::Base64Encode(std::string_view bytes) {
    // Each started group of 3 bytes takes 4 characters: 4 bytes give 4 * (6 / 3) = 8. The library
    // also writes a closing NUL, which lands on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    const int   n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                    reinterpret_cast<const unsigned char*>(bytes.data()),
                                    static_cast<int>(bytes.size()));
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
}

std::optional<std::string> Crypto::Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    // EVP_DecodeBlock skips blanks and accepts '=' anywhere; the alphabet is checked here.
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') ++padding;
    // Looks at this place even if the last character is no '='. In "ab=c" the padding is then 1,
    // the loop reaches the '=' and the text is refused.
    if (text.size() > 1 && text[text.size() - 2] == '=') ++padding;
    for (std::size_t i = 0; i < text.size() - padding; ++i)
        if (!IsBase64Char(text[i])) return std::nullopt;
    std::string out(3 * (text.size() / 4), '\0');
    const int   n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                    reinterpret_cast<const unsigned char*>(text.data()),
                                    static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // The library counts padding as zero bytes: "TQ==" decodes to 3 bytes, and taking off 2 leaves
    // "M".
    out.resize(static_cast<std::size_t>(n) - padding);
    return out;
}

std::string Crypto::RandomBytes(std::size_t count) {
    std::string out(count, '\0');
    if (count == 0) return out;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1) {
        Log::Error("Crypto: the random source failed; using the system's random device");
        std::random_device device;
        // Takes the low 8 bits of a fresh device value for each byte.
        for (char& c : out) c = static_cast<char>(device() & 0xff);
    }
    return out;
}
