/*
 * A linear scan over a constant table pairs each media type with a small predicate, and the first
 * predicate that accepts the body decides the answer. The predicates rest on a few byte comparers
 * that check the length before they read, so a body too short for a signature simply fails to
 * match it. Several formats share their first bytes with a more general one, so the result depends
 * on the order of the table as much as on the predicates. Nothing is allocated or stored between
 * calls.
 */
#pragma once
// The content-signature detector: names a body's media type from its leading bytes, testing a fixed,
// ordered list of signatures (executables and libraries, certificates, e-books, images, video, audio,
// fonts, documents, archives, and last three text kinds) and giving the type of the first match.
// Header-only so that the build-time table generator can check that it recognises no embedded
// script or style sheet.
// Thread: any (pure functions over constant data).

#include "framework/core/ascii.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace framework {

namespace signature_detail {

using Body = std::span<const std::uint8_t>;

// The length check comes first, so callers may pass any small constant offset without testing the
// size themselves. With offset 257 and "ustar", a body of fewer than 262 bytes gives false and
// nothing is read.
constexpr bool bytes_at(Body body, std::size_t offset, std::string_view expected) {
    if (body.size() < offset + expected.size()) return false;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The cast matters where char is signed: '\xff' would otherwise compare as -1 against the
        // byte value 255 and never match.
        if (body[offset + i] != static_cast<std::uint8_t>(expected[i])) return false;
    }
    return true;
}

constexpr bool starts(Body body, std::string_view expected) { return bytes_at(body, 0, expected); }

// Both sides are lowered, so the expected text may be written in either case; bytes beyond ASCII
// must match exactly.
constexpr bool starts_ignoring_case(Body body, std::size_t offset, std::string_view expected) {
    if (body.size() < offset + expected.size()) return false;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (framework::ascii_lower(static_cast<char>(body[offset + i])) != framework::ascii_lower(expected[i])) return false;
    }
    return true;
}

// Does no bounds check: the caller must ensure that offset + 4 bytes exist. The bytes 80 00 00 00
// give 0x80, the lowest byte first whatever the machine's own byte order.
constexpr std::uint32_t read_le32(Body body, std::size_t offset) {
    return std::uint32_t(body[offset]) | std::uint32_t(body[offset + 1]) << 8 | std::uint32_t(body[offset + 2]) << 16 |
           std::uint32_t(body[offset + 3]) << 24;
}

// ISO base media files name their kind by the brand after "ftyp" at offset 4.
constexpr bool brand(Body body, std::string_view name) { return bytes_at(body, 4, "ftyp") && bytes_at(body, 8, name); }

// ---- executables, libraries, certificates ----
constexpr bool portable_executable(Body b) {
    // The 0x40 bytes cover the four-byte field at 0x3c that is read next, and keep the subtraction
    // of 4 below from wrapping.
    if (!starts(b, "MZ") || b.size() < 0x40) return false;
    const std::uint32_t header = read_le32(b, 0x3c);
    // The header offset comes from the body itself, so it is bounded before use: in a body of
    // 0x100 bytes the largest accepted value is 0xfc. Comparing against size - 4 also avoids
    // adding to an untrusted number that could overflow.
    return header <= b.size() - 4 && bytes_at(b, header, std::string_view("PE\0\0", 4));
}
constexpr bool elf(Body b) {
    // The literal is split because E is a hexadecimal digit and would otherwise be read as part of
    // the \x7f escape.
    return starts(b,
                  "\x7f"
                  "ELF");
}
constexpr bool mach_o(Body b) {
    // Covers the 32-bit and 64-bit magic numbers, each in both byte orders.
    return starts(b, "\xfe\xed\xfa\xce") || starts(b, "\xfe\xed\xfa\xcf") || starts(b, "\xce\xfa\xed\xfe") ||
           starts(b, "\xcf\xfa\xed\xfe");
}
constexpr bool java_class(Body b) { return starts(b, "\xca\xfe\xba\xbe"); }
// A signature containing a zero byte needs its length spelled out. Built from the bare literal,
// this view would stop at the first zero, become empty and match every body.
constexpr bool web_assembly(Body b) { return starts(b, std::string_view("\0asm", 4)); }
constexpr bool dalvik(Body b) { return starts(b, "dex\n"); }
// Two nested DER sequences with two-byte lengths: the length at bytes 2 and 3 varies and is
// skipped, and the inner sequence must start at byte 4.
constexpr bool der_certificate(Body b) { return starts(b, "\x30\x82") && bytes_at(b, 4, "\x30\x82"); }
constexpr bool pem_certificate(Body b) { return starts(b, "-----BEGIN CERTIFICATE-----"); }
// ---- e-books ----
constexpr bool epub(Body b) { return starts(b, "PK\x03\x04") && bytes_at(b, 30, "mimetypeapplication/epub+zip"); }
constexpr bool mobipocket(Body b) { return bytes_at(b, 60, "BOOKMOBI"); }
constexpr bool compiled_help(Body b) { return starts(b, "ITSF\x03"); }
// ---- images ----
constexpr bool jpeg(Body b) { return starts(b, "\xff\xd8\xff"); }
constexpr bool png(Body b) { return starts(b, "\x89PNG"); }
constexpr bool gif(Body b) { return starts(b, "GIF87a") || starts(b, "GIF89a"); }
constexpr bool webp(Body b) { return bytes_at(b, 8, "WEBP"); }
// These files are also valid TIFF by their first four bytes, so this entry has to stay ahead of
// the TIFF one.
constexpr bool canon_raw(Body b) { return starts(b, std::string_view("II*\0", 4)) && bytes_at(b, 8, "CR"); }
constexpr bool tiff(Body b) {
    return starts(b, std::string_view("II*\0", 4)) || starts(b, std::string_view("MM\0*", 4));
}
// Two letters alone could begin ordinary text, so the four reserved bytes at offset 6 must be zero
// as well.
constexpr bool bitmap(Body b) { return starts(b, "BM") && bytes_at(b, 6, std::string_view("\0\0\0\0", 4)); }
constexpr bool icon(Body b) { return starts(b, std::string_view("\0\0\x01\0", 4)); }
constexpr bool photoshop(Body b) { return starts(b, "8BPS"); }
constexpr bool avif(Body b) { return brand(b, "avif") || brand(b, "avis"); }
constexpr bool heif(Body b) { return brand(b, "heic") || brand(b, "heix") || brand(b, "mif1"); }
constexpr bool jpeg_xl(Body b) {
    // Either the bare codestream or the container, whose first box is 12 bytes long and therefore
    // begins with that length.
    return starts(b, "\xff\x0a") || starts(b, std::string_view("\0\0\0\x0cJXL \x0d\x0a\x87\x0a", 12));
}
constexpr bool jpeg_2000(Body b) { return starts(b, std::string_view("\0\0\0\x0cjP  \x0d\x0a\x87\x0a", 12)); }
// ---- video ----
constexpr bool quicktime(Body b) { return brand(b, "qt  "); }
// Compares three characters of the four-character brand, so "3gp4" and "3gp5" both match.
constexpr bool three_gpp(Body b) { return brand(b, "3gp"); }
// Accepts any brand except the audio one, whose own entry comes later in the table and would
// otherwise never be reached. The image, QuickTime and 3GPP brands must therefore be tested before
// this.
constexpr bool mp4(Body b) { return bytes_at(b, 4, "ftyp") && !brand(b, "M4A "); }
constexpr bool matroska_header(Body b) { return starts(b, "\x1a\x45\xdf\xa3"); }
constexpr bool webm(Body b) {
    if (!matroska_header(b)) return false;
    // The document type sits at no fixed place in the header, so offsets 4 to 63 are searched.
    // Files without "webm" there fall through to the Matroska entry, which must come after this
    // one.
    for (std::size_t at = 4; at + 4 <= b.size() && at < 64; ++at) {
        if (bytes_at(b, at, "webm")) return true;
    }
    return false;
}
constexpr bool avi(Body b) { return starts(b, "RIFF") && bytes_at(b, 8, "AVI "); }
constexpr bool flash_video(Body b) { return starts(b, "FLV\x01"); }
constexpr bool mpeg_video(Body b) {
    return starts(b, std::string_view("\0\0\x01\xba", 4)) || starts(b, std::string_view("\0\0\x01\xb3", 4));
}
constexpr bool windows_media(Body b) { return starts(b, "\x30\x26\xb2\x75\x8e\x66\xcf\x11"); }
// ---- audio ----
constexpr bool midi(Body b) { return starts(b, "MThd"); }
constexpr bool mpeg_audio(Body b) {
    return starts(b, "ID3") || starts(b, "\xff\xfb") || starts(b, "\xff\xf3") || starts(b, "\xff\xf2");
}
constexpr bool m4a(Body b) { return brand(b, "M4A "); }
constexpr bool ogg(Body b) { return starts(b, "OggS"); }
constexpr bool flac(Body b) { return starts(b, "fLaC"); }
constexpr bool wave(Body b) { return starts(b, "RIFF") && bytes_at(b, 8, "WAVE"); }
constexpr bool amr(Body b) { return starts(b, "#!AMR"); }
constexpr bool aac(Body b) { return starts(b, "\xff\xf1") || starts(b, "\xff\xf9"); }
constexpr bool aiff(Body b) { return starts(b, "FORM") && bytes_at(b, 8, "AIFF"); }
// ---- fonts ----
// Both WOFF generations, whatever outline flavour they wrap, go under the one WOFF type.
constexpr bool woff(Body b) { return b.size() >= 8 && (starts(b, "wOFF") || starts(b, "wOF2")); }
// The fifth byte is the high byte of the table count, zero in any font with fewer than 256 tables.
constexpr bool sfnt(Body b) { return starts(b, std::string_view("\0\x01\0\0\0", 5)) || starts(b, "OTTO"); }
// ---- documents ----
constexpr bool pdf(Body b) { return starts(b, "%PDF"); }
constexpr bool postscript(Body b) { return starts(b, "%!PS"); }
constexpr bool rtf(Body b) { return starts(b, "{\\rtf"); }
constexpr bool ole_storage(Body b) { return starts(b, "\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1"); }
constexpr bool open_document(Body b, std::string_view kind) {
    // A ZIP local header is 30 bytes long, followed by the entry name "mimetype" and, when stored
    // uncompressed with no extra field, directly by its content. The fixed text is 43 characters,
    // so the kind is compared at offset 73.
    return starts(b, "PK\x03\x04") && bytes_at(b, 30, "mimetypeapplication/vnd.oasis.opendocument.") &&
           bytes_at(b, 30 + 43, kind);
}
constexpr bool odt(Body b) { return open_document(b, "text"); }
constexpr bool ods(Body b) { return open_document(b, "spreadsheet"); }
constexpr bool odp(Body b) { return open_document(b, "presentation"); }
// ---- archives and compressed data ----
constexpr bool zip(Body b) { return starts(b, "PK\x03\x04") || starts(b, "PK\x05\x06") || starts(b, "PK\x07\x08"); }
constexpr bool tar(Body b) { return bytes_at(b, 257, "ustar"); }
constexpr bool rar(Body b) { return starts(b, "Rar!\x1a\x07"); }
constexpr bool gzip(Body b) { return starts(b, "\x1f\x8b\x08"); }
// The size test must stand before b[3] is read; the digit is the block size, 1 to 9.
constexpr bool bzip2(Body b) { return starts(b, "BZh") && b.size() > 3 && b[3] >= '1' && b[3] <= '9'; }
constexpr bool seven_zip(Body b) { return starts(b, "7z\xbc\xaf\x27\x1c"); }
constexpr bool xz(Body b) {
    // Split after \xfd because the digit 7 would be taken into the escape; the length 6 counts the
    // closing zero byte.
    return starts(b, std::string_view("\xfd"
                                      "7zXZ\0",
                                      6));
}
constexpr bool zstd(Body b) { return starts(b, "\x28\xb5\x2f\xfd"); }
constexpr bool lz4(Body b) { return starts(b, "\x04\x22\x4d\x18"); }
constexpr bool lzip(Body b) { return starts(b, "LZIP"); }
constexpr bool unix_compress(Body b) { return starts(b, "\x1f\x9d") || starts(b, "\x1f\xa0"); }
constexpr bool debian_package(Body b) { return starts(b, "!<arch>\ndebian-binary"); }
// Debian packages begin with the same line, so their longer signature is tested first.
constexpr bool unix_archive(Body b) { return starts(b, "!<arch>\n"); }
constexpr bool rpm(Body b) { return starts(b, "\xed\xab\xee\xdb"); }
constexpr bool sqlite(Body b) { return starts(b, std::string_view("SQLite format 3\0", 16)); }
constexpr bool browser_extension(Body b) { return starts(b, "Cr24"); }
// Volume descriptors start at 0x8000 and the identifier follows one type byte, so a match needs at
// least 32774 bytes.
constexpr bool iso_image(Body b) { return bytes_at(b, 0x8001, "CD001"); }
// ---- text ----
constexpr bool html_space(std::uint8_t c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }
// A tag counts only when a space or ">" follows it, so "<B" does not match "<Button". For "
// <html>" the blanks put at on 2, "<HTML" ends at 7, and the ">" there completes the match.
constexpr bool html(Body b) {
    std::size_t at = 0;
    while (at < b.size() && html_space(b[at])) ++at;
    constexpr std::array<std::string_view, 17> openings = {
        "<!DOCTYPE HTML", "<HTML",  "<HEAD", "<SCRIPT", "<IFRAME", "<H1", "<DIV", "<FONT", "<TABLE", "<A",
        "<STYLE",         "<TITLE", "<B",    "<BODY",   "<BR",     "<P",  "<!--"};
    for (std::string_view opening : openings) {
        const std::size_t end = at + opening.size();
        if (starts_ignoring_case(b, at, opening) && end < b.size() && (b[end] == '>' || b[end] == ' ')) return true;
    }
    return false;
}
constexpr bool xml(Body b) {
    std::size_t at = 0;
    // Skips blanks and byte order marks in any order and number. Each pass advances by 1 or 3
    // within the body, and at its end both tests fail, so the loop terminates.
    for (;;) {
        if (at < b.size() && html_space(b[at])) {
            ++at;
        } else if (bytes_at(b, at, "\xef\xbb\xbf")) {
            at += 3;
        } else {
            break;
        }
    }
    return starts_ignoring_case(b, at, "<?xml");
}
// AMR audio also starts with "#!"; its entry comes much earlier and so wins.
constexpr bool shell_script(Body b) { return b.size() >= 3 && starts(b, "#!"); }

// The type must refer to static text, because detect_content_signature hands the view out without
// copying it.
struct Signature {
    std::string_view type;
    bool (*matches)(Body);
};

// Order is part of the behaviour: put a narrower signature before any broader one that accepts the
// same bytes, such as EPUB before ZIP or AVIF before MP4. A new entry can change the answer for
// bodies that a later entry used to claim.
inline constexpr Signature signatures[] = {
    {"application/vnd.microsoft.portable-executable", portable_executable},
    {"application/x-elf", elf},
    {"application/x-mach-binary", mach_o},
    {"application/java-vm", java_class},
    {"application/wasm", web_assembly},
    {"application/vnd.android.dex", dalvik},
    {"application/pkix-cert", der_certificate},
    {"application/x-pem-file", pem_certificate},
    {"application/epub+zip", epub},
    {"application/x-mobipocket-ebook", mobipocket},
    {"application/vnd.ms-htmlhelp", compiled_help},
    {"image/jpeg", jpeg},
    {"image/png", png},
    {"image/gif", gif},
    {"image/webp", webp},
    {"image/x-canon-cr2", canon_raw},
    {"image/tiff", tiff},
    {"image/bmp", bitmap},
    {"image/vnd.microsoft.icon", icon},
    {"image/vnd.adobe.photoshop", photoshop},
    {"image/avif", avif},
    {"image/heif", heif},
    {"image/jxl", jpeg_xl},
    {"image/jp2", jpeg_2000},
    {"video/quicktime", quicktime},
    {"video/3gpp", three_gpp},
    {"video/mp4", mp4},
    {"video/webm", webm},
    {"video/x-matroska", matroska_header},
    {"video/x-msvideo", avi},
    {"video/x-flv", flash_video},
    {"video/mpeg", mpeg_video},
    {"video/x-ms-asf", windows_media},
    {"audio/midi", midi},
    {"audio/mpeg", mpeg_audio},
    {"audio/mp4", m4a},
    {"audio/ogg", ogg},
    {"audio/x-flac", flac},
    {"audio/x-wav", wave},
    {"audio/amr", amr},
    {"audio/aac", aac},
    {"audio/x-aiff", aiff},
    {"application/font-woff", woff},
    {"application/font-sfnt", sfnt},
    {"application/pdf", pdf},
    {"application/postscript", postscript},
    {"application/rtf", rtf},
    {"application/x-ole-storage", ole_storage},
    {"application/vnd.oasis.opendocument.text", odt},
    {"application/vnd.oasis.opendocument.spreadsheet", ods},
    {"application/vnd.oasis.opendocument.presentation", odp},
    {"application/zip", zip},
    {"application/x-tar", tar},
    {"application/vnd.rar", rar},
    {"application/gzip", gzip},
    {"application/x-bzip2", bzip2},
    {"application/x-7z-compressed", seven_zip},
    {"application/x-xz", xz},
    {"application/zstd", zstd},
    {"application/x-lz4", lz4},
    {"application/x-lzip", lzip},
    {"application/x-compress", unix_compress},
    {"application/vnd.debian.binary-package", debian_package},
    {"application/x-archive", unix_archive},
    {"application/x-rpm", rpm},
    {"application/vnd.sqlite3", sqlite},
    {"application/x-chrome-extension", browser_extension},
    {"application/x-iso9660-image", iso_image},
    {"text/html", html},
    {"text/xml", xml},
    {"text/x-shellscript", shell_script},
};

}  // namespace signature_detail

// The media type that the body's leading bytes announce, or nothing.
inline std::optional<std::string_view> detect_content_signature(std::span<const std::uint8_t> body) {
    for (const auto& signature : signature_detail::signatures) {
        if (signature.matches(body)) return signature.type;
    }
    // An empty body ends here, since every predicate needs at least one byte.
    return std::nullopt;
}

}  // namespace framework
