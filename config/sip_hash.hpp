#pragma once
// SipHash with a chosen number of compression and finalization rounds and a 64-bit or 128-bit
// output. The web asset table finds its files with SipHash-1-3 in the 128-bit form; the build-time
// table generator includes this header too, so both sides hash a key the same way.
// Thread: any (pure functions).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace config {

// The two 64-bit halves of a 128-bit SipHash output, in output order: `first` is the value of
// output bytes 0 to 7 read little-endian, `second` that of bytes 8 to 15.
struct SipHash128 {
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    bool operator==(const SipHash128&) const = default;
};

namespace sip_hash_detail {

constexpr std::uint64_t rotate_left(std::uint64_t value, int bits) { return (value << bits) | (value >> (64 - bits)); }

struct State {
    std::uint64_t v0, v1, v2, v3;

    constexpr void round() {
        v0 += v1;
        v1 = rotate_left(v1, 13);
        v1 ^= v0;
        v0 = rotate_left(v0, 32);
        v2 += v3;
        v3 = rotate_left(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = rotate_left(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = rotate_left(v1, 17);
        v1 ^= v2;
        v2 = rotate_left(v2, 32);
    }

    constexpr void rounds(int count) {
        for (int i = 0; i < count; ++i) round();
    }

    constexpr std::uint64_t folded() const { return v0 ^ v1 ^ v2 ^ v3; }
};

constexpr std::uint64_t read_le(const unsigned char* bytes, std::size_t count) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) value |= std::uint64_t(bytes[i]) << (8 * i);
    return value;
}

// Absorbs the message and its final block; `wide` selects the 128-bit output's initial tweak.
template <int CompressionRounds>
constexpr State absorb(std::uint64_t k0, std::uint64_t k1, const unsigned char* data, std::size_t length, bool wide) {
    State s{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
            k1 ^ 0x7465646279746573ULL};
    if (wide) s.v1 ^= 0xee;
    const std::size_t whole = length - length % 8;
    for (std::size_t at = 0; at < whole; at += 8) {
        const std::uint64_t m = read_le(data + at, 8);
        s.v3 ^= m;
        s.rounds(CompressionRounds);
        s.v0 ^= m;
    }
    const std::uint64_t last = (std::uint64_t(length) << 56) | read_le(data + whole, length % 8);
    s.v3 ^= last;
    s.rounds(CompressionRounds);
    s.v0 ^= last;
    return s;
}

}  // namespace sip_hash_detail

template <int CompressionRounds, int FinalizationRounds>
constexpr std::uint64_t sip_hash_64(std::uint64_t k0, std::uint64_t k1, std::span<const unsigned char> data) {
    auto s = sip_hash_detail::absorb<CompressionRounds>(k0, k1, data.data(), data.size(), false);
    s.v2 ^= 0xff;
    s.rounds(FinalizationRounds);
    return s.folded();
}

template <int CompressionRounds, int FinalizationRounds>
constexpr SipHash128 sip_hash_128(std::uint64_t k0, std::uint64_t k1, std::span<const unsigned char> data) {
    auto s = sip_hash_detail::absorb<CompressionRounds>(k0, k1, data.data(), data.size(), true);
    s.v2 ^= 0xee;
    s.rounds(FinalizationRounds);
    SipHash128 out;
    out.first = s.folded();
    s.v1 ^= 0xdd;
    s.rounds(FinalizationRounds);
    out.second = s.folded();
    return out;
}

// SipHash-1-3 with 128-bit output over the bytes of `text`, exactly as they are.
inline SipHash128 sip_hash_1_3_128(std::uint64_t k0, std::uint64_t k1, std::string_view text) {
    return sip_hash_128<1, 3>(k0, k1, std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}

}  // namespace config
