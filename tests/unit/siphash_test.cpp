// SipHash as the asset table uses it. No authoritative test vectors for SipHash-1-3 with 128-bit
// output are published, so the round function, message padding and the 128-bit finalization are
// checked where published vectors exist, with the round counts as parameters: SipHash-2-4-64 and
// SipHash-2-4-128 against the reference implementation's vectors and against libsodium, and
// SipHash-1-3-64 against the Linux kernel's vectors for its 64-bit hsiphash (SipHash-1-3, the low
// 32 bits). The one SipHash-1-3-128 value below (empty message) is the one that a widely used
// implementation's tests publish. All use key 00 01 ... 0f and the message 00 01 ... (length - 1).

#include <gtest/gtest.h>
#include <sodium.h>

#include <cstdint>
#include <string>
#include <vector>

#include "config/sip_hash.hpp"

namespace {

constexpr std::uint64_t k0 = 0x0706050403020100ULL;
constexpr std::uint64_t k1 = 0x0f0e0d0c0b0a0908ULL;

std::vector<unsigned char> message(std::size_t length) {
    std::vector<unsigned char> bytes(length);
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<unsigned char>(i);
    return bytes;
}

std::uint64_t read_le64(const unsigned char* bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i) value |= std::uint64_t(bytes[i]) << (8 * i);
    return value;
}

std::uint64_t from_hex_le(const std::string& hex) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i) value |= std::stoull(hex.substr(2 * i, 2), nullptr, 16) << (8 * i);
    return value;
}

// Lengths around the 8-byte block boundaries, where padding goes wrong first.
struct Vector64 {
    std::size_t length;
    std::uint64_t value;
};

TEST(SipHash, TwoFourSixtyFourMatchesTheReferenceVectors) {
    const Vector64 vectors[] = {
        {0, 0x726fdb47dd0e0e31ULL},  {1, 0x74f839c593dc67fdULL},  {7, 0xab0200f58b01d137ULL},
        {8, 0x93f5f5799a932462ULL},  {9, 0x9e0082df0ba9e4b0ULL},  {15, 0xa129ca6149be45e5ULL},
        {16, 0x3f2acc7f57c29bdbULL}, {17, 0x699ae9f52cbe4794ULL}, {31, 0x32d892fad841c342ULL},
        {32, 0x7127512f72f27cceULL}, {63, 0x958a324ceb064572ULL},
    };
    for (const auto& vector : vectors) {
        EXPECT_EQ((config::sip_hash_64<2, 4>(k0, k1, message(vector.length))), vector.value) << vector.length;
    }
}

TEST(SipHash, TwoFourOneTwentyEightMatchesTheReferenceVectors) {
    // Output bytes 0 to 15 in order.
    const std::pair<std::size_t, std::string> vectors[] = {
        {0, "a3817f04ba25a8e66df67214c7550293"},  {1, "da87c1d86b99af44347659119b22fc45"},
        {7, "a1f1ebbed8dbc153c0b84aa61ff08239"},  {8, "3b62a9ba6258f5610f83e264f31497b4"},
        {9, "264499060ad9baabc47f8b02bb6d71ed"},  {15, "5493e99933b0a8117e08ec0f97cfc3d9"},
        {16, "6ee2a4ca67b054bbfd3315bf85230577"}, {17, "473d06e8738db89854c066c47ae47740"},
        {63, "5150d1772f50834a503e069a973fbd7c"},
    };
    for (const auto& [length, hex] : vectors) {
        const config::SipHash128 hash = config::sip_hash_128<2, 4>(k0, k1, message(length));
        EXPECT_EQ(hash.first, from_hex_le(hex.substr(0, 16))) << length;
        EXPECT_EQ(hash.second, from_hex_le(hex.substr(16))) << length;
    }
}

TEST(SipHash, TwoFourAgreesWithLibsodiumForEveryLengthUpToOneHundred) {
    ASSERT_GE(sodium_init(), 0);
    unsigned char key[16];
    for (int i = 0; i < 16; ++i) key[i] = static_cast<unsigned char>(i);
    for (std::size_t length = 0; length <= 100; ++length) {
        const auto bytes = message(length);
        unsigned char wide[crypto_shorthash_siphashx24_BYTES];
        crypto_shorthash_siphashx24(wide, bytes.data(), bytes.size(), key);
        const config::SipHash128 hash = config::sip_hash_128<2, 4>(k0, k1, bytes);
        EXPECT_EQ(hash.first, read_le64(wide)) << length;
        EXPECT_EQ(hash.second, read_le64(wide + 8)) << length;

        unsigned char narrow[crypto_shorthash_siphash24_BYTES];
        crypto_shorthash_siphash24(narrow, bytes.data(), bytes.size(), key);
        EXPECT_EQ((config::sip_hash_64<2, 4>(k0, k1, bytes)), read_le64(narrow)) << length;
    }
}

TEST(SipHash, OneThreeSixtyFourMatchesTheKernelVectors) {
    const std::pair<std::size_t, std::uint32_t> vectors[] = {
        {0, 0x050fc4dcU},  {1, 0x7d57ca93U},  {7, 0x9bb11140U},  {8, 0x8d299a8eU},  {9, 0x6c063de4U},
        {15, 0x2a519956U}, {16, 0x7d908b66U}, {17, 0x63dbd80cU}, {63, 0xb7bbb3a8U},
    };
    for (const auto& [length, low_half] : vectors) {
        EXPECT_EQ(static_cast<std::uint32_t>(config::sip_hash_64<1, 3>(k0, k1, message(length))), low_half) << length;
    }
}

TEST(SipHash, OneThreeOneTwentyEightOfTheEmptyMessage) {
    const config::SipHash128 hash = config::sip_hash_1_3_128(k0, k1, "");
    EXPECT_EQ(hash.first, from_hex_le("e77ebcb22788a5be"));
    EXPECT_EQ(hash.second, from_hex_le("fd62db6add303001"));
}

TEST(SipHash, HashesTheKeyTextByItsBytesAlone) {
    // No length prefix and no terminator: the text form and the byte form agree.
    const std::string key = "/assets/index-BVtTA22O.js";
    const auto bytes = std::vector<unsigned char>(key.begin(), key.end());
    EXPECT_EQ(config::sip_hash_1_3_128(0, 42, key), (config::sip_hash_128<1, 3>(0, 42, bytes)));
    EXPECT_NE(config::sip_hash_1_3_128(0, 42, key), config::sip_hash_1_3_128(0, 43, key));
}

}  // namespace
