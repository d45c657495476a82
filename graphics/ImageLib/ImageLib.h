#pragma once
// The image file decoders. Every file is read through the pak file
// functions, so images inside an archive and loose files read alike. Each
// reader returns the decoded image, or null when the file cannot be opened
// or holds anything it cannot decode; no reader prints a message of its own.
#include <memory>
#include <string>
#include <vector>

#include "graphics/ImageLib/Image.h"

namespace ImageLib {

// Decodes `path`, trying ".tga", ".jpg", ".png" and ".gif" in that order.
// A path with an extension (a dot after the last "/" or "\") tries only the
// decoder of that extension, matched ignoring case; other extensions try
// nothing. `flag` is unused (every caller passes 0). With a target the
// pixels go into its rows.
std::unique_ptr<Image> GetImage(const std::string& path, int flag = 0,
                                PixelTarget* target = nullptr);

// The files GetImage tries for `path`, in order.
std::vector<std::string> ImageCandidatePaths(const std::string& path);

// Uncompressed 32-bit true-colour TGA with its origin at the top left.
std::unique_ptr<Image> ReadTga(const std::string& path);
// Baseline or progressive JPEG of one or three components. A file that ends
// early still decodes; what is missing comes out grey.
std::unique_ptr<Image> ReadJpeg(const std::string& path);
// Any PNG: palettes, grey and 16-bit channels are brought to 8-bit B, G, R, A
// and interlaced files to rows in order.
std::unique_ptr<Image> ReadPng(const std::string& path);
// The first image of a GIF. Rows the data does not reach stay zero, so a cut
// off file gives the part it holds.
std::unique_ptr<Image> ReadGif(const std::string& path);

// The same, writing the pixels into the target's rows (a buffer of the
// image's own without one).
std::unique_ptr<Image> ReadTgaInto(const std::string& path, PixelTarget* target);
std::unique_ptr<Image> ReadJpegInto(const std::string& path, PixelTarget* target);
std::unique_ptr<Image> ReadPngInto(const std::string& path, PixelTarget* target);
std::unique_ptr<Image> ReadGifInto(const std::string& path, PixelTarget* target);

}  // namespace ImageLib
