/*
 * Produces the three values MakeRequest puts into its X-WSSE header, with the nonce and creation
 * time made first because the digest is computed over them.
 */
#include "web/WSSE.h"

#include "engine/base/Crypto.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"

std::string WSSE::MakeCreated() {
    return WallClock::UtcNow().ToUtcString();
}

std::string WSSE::MakeNonceForPasswordDigest() {
    return Crypto::Base64Encode(Crypto::RandomBytes(15));
}

std::string WSSE::BuildPassDigest(std::string_view _nonceForPassDigest, std::string_view _created,
                                  std::string_view _password) {
    const auto nonce = Crypto::Base64Decode(_nonceForPassDigest);
    if (!nonce) {
        Log::Warning("WSSE: the nonce is not Base64; no digest");
        return {};
    }
    // The decoded 15 bytes are hashed, not the 20 characters sent.
    std::string message = *nonce;
    message.append(_created);
    message.append(_password);
    return Crypto::Base64Encode(Crypto::Sha1(message));
}
