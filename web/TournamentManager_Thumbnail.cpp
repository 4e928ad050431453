// The tournament thumbnail: downloaded through the engine's web requests (their scheme rules and
// certificate checks), at most 2 MiB, a PNG or JPEG picture of at most 4096 pixels a side as its
// header gives them. Anything else is logged and the images keep the picture they have.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/net/Url.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/Sprite.h"
#include "web/TournamentManager.h"
#include "web/WebReplies.h"

namespace {

struct PictureSize {
    int width = 0, height = 0;
};

std::uint32_t BigEndian(std::string_view b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

// PNG: the signature, then the IHDR chunk with width and height.
std::optional<PictureSize> PngSize(std::string_view b) {
    constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    if (b.size() < 24 || b.substr(0, 8) != kSignature || b.substr(12, 4) != "IHDR")
        return std::nullopt;
    const std::uint32_t w = BigEndian(b, 16, 4), h = BigEndian(b, 20, 4);
    if (w > INT32_MAX || h > INT32_MAX) return PictureSize{INT32_MAX, INT32_MAX};
    return PictureSize{static_cast<int>(w), static_cast<int>(h)};
}

// JPEG: segments from the start-of-image marker to the first start-of-frame, which gives height
// and width.
std::optional<PictureSize> JpegSize(std::string_view b) {
    if (b.size() < 4 || static_cast<unsigned char>(b[0]) != 0xFF ||
        static_cast<unsigned char>(b[1]) != 0xD8)
        return std::nullopt;
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (static_cast<unsigned char>(b[at]) != 0xFF) return std::nullopt;
        const unsigned marker = static_cast<unsigned char>(b[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // end, or scan before a frame
        const std::uint32_t length = BigEndian(b, at + 2, 2);
        if (length < 2) return std::nullopt;
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > b.size() || length < 7) return std::nullopt;
            return PictureSize{static_cast<int>(BigEndian(b, at + 7, 2)),
                               static_cast<int>(BigEndian(b, at + 5, 2))};
        }
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

Routine TournamentManager::StartDownload(std::string url) {
    if (const std::string why = Url::Check(url); !why.empty()) {
        Log::Warning("TournamentManager: no thumbnail from that address: {}", why);
        co_return;
    }
    const WebServiceSettings settings = webreply::LeaderboardSettings();
    WebRequest::Limits       limits   = settings.Limits({});
    limits.maxBytes                   = kThumbnailMaxBytes;
    WebRequest download               = WebRequest::Get(url);
    download.SetLimits(limits);
    if (const std::string ca = settings.CaFile(); !ca.empty()) download.SetCaFile(ca);
    co_await download.Send();

    if (!download.Succeeded()) {
        Log::Warning("TournamentManager: the thumbnail did not download: {}", download.errorText());
        co_return;
    }
    const std::string&         bytes = download.text();
    std::optional<PictureSize> size  = PngSize(bytes);
    if (!size) size = JpegSize(bytes);
    if (!size) {
        Log::Warning("TournamentManager: the thumbnail ({} bytes) is no PNG or JPEG picture",
                     bytes.size());
        co_return;
    }
    if (size->width < 1 || size->height < 1 || size->width > kThumbnailMaxSide ||
        size->height > kThumbnailMaxSide) {
        Log::Warning(
            "TournamentManager: the thumbnail of {} x {} px is refused (at most {} a side)",
            size->width, size->height, kThumbnailMaxSide);
        co_return;
    }
    thumbnailWidth  = size->width;
    thumbnailHeight = size->height;
    const Sprite picture("Web/TournamentThumbnail" + tID);
    for (const Ref<Image>& image : allImages)
        if (image) image->sprite = picture;
}
