// The package signature check, with key pairs and signatures that the minisign program makes.

#include "framework/plugins/updater/minisign.hpp"
#include "tests/unit/update_test_support.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace framework::updater;
using update_testing::base64;

// Copies through the iterators, so zero bytes and bytes above 0x7F in the text reach the verifier
// unchanged.
std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

// Replaces line `index` (0-based) of a minisign file's text.
std::string with_line(const std::string& file, std::size_t index, const std::string& line) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A final newline adds no empty last line, because `start` then equals the size and the loop
    // ends. Text without a final newline leaves through the break, after `substr` has taken the
    // rest.
    while (start < file.size()) {
        auto end = file.find('\n', start);
        lines.push_back(file.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // `at` throws when the file has fewer lines than the index asks for, so a wrong index stops
    // the test instead of changing nothing.
    lines.at(index) = line;
    std::string text;
    for (const auto& each : lines) text += each + "\n";
    return text;
}

// The signature line with another two-byte algorithm identifier.
std::string with_algorithm(const std::string& file, const std::string& algorithm) {
    // Takes the second line, which holds the base64 data in a signature file and in a public-key
    // file alike, so the table uses this function for both.
    std::string line = file.substr(file.find('\n') + 1);
    line = line.substr(0, line.find('\n'));
    auto decoded = decode_base64(line);
    EXPECT_TRUE(decoded);
    std::string raw(decoded->begin(), decoded->end());
    // Swaps two bytes for two, so the decoded length stays the same and the verifier gets past its
    // length check to the algorithm check.
    raw.replace(0, 2, algorithm);
    return with_line(file, 1, base64(raw));
}

using UpdateSignature = update_testing::WithSigningKeys;

TEST_F(UpdateSignature, Table) {
    // The explicit length carries the zero byte into the package. Without it the string would end
    // after three bytes.
    const std::string package = std::string("MZ\x90\0update package body", 24);
    const std::string prehashed = key_->signature_file(package);
    const std::string legacy = key_->signature_file(package, true);
    // Four base64 characters decode to three bytes, and the second tells "ED" (prehashed) from
    // "Ed" (legacy). Without this check the prehashed rows could test the legacy form unnoticed.
    ASSERT_EQ(decode_base64(prehashed.substr(prehashed.find('\n') + 1, 4))->at(1), 'D') << "minisign signs prehashed";

    struct Case {
        const char* name;
        std::string data;
        std::string signature;  // base64, as the feed carries it
        std::string public_key;
        std::string error;  // empty: verifies
    };
    const std::string key = key_->public_key_base64();
    // Each failing row changes one input of a row that verifies, so its message can come from that
    // change alone. The malformed base64 texts have 12 and 4 characters, multiples of four, so
    // they fail on a character and not on the length. The cut-short row searches for the trusted
    // comment with the newline before it, because "untrusted comment: " in the first line contains
    // the same words; the cut keeps exactly two lines.
    const Case cases[] = {
        {"prehashed signature", package, base64(prehashed), key, ""},
        {"legacy signature", package, base64(legacy), key, ""},
        {"empty package", "", key_->signature_base64(""), key, ""},
        {"tampered package", package + "!", base64(prehashed), key, "The signature verification failed"},
        {"tampered package, legacy", "NZ" + package.substr(2), base64(legacy), key, "The signature verification failed"},
        {"tampered trusted comment", package, base64(with_line(prehashed, 2, "trusted comment: timestamp:1\tfile:other")),
         key, "The signature verification failed"},
        {"untrusted comment is not covered", package, base64(with_line(prehashed, 0, "untrusted comment: anything")),
         key, ""},
        {"signed with another key", package, other_key_->signature_base64(package), key,
         "The signature was created with a different key than the one provided"},
        {"signature base64 malformed", package, "not base64!!", key,
         "invalid base64 character ' ' at offset 3"},
        {"signature without padding", package, base64(prehashed).substr(0, base64(prehashed).size() - 1), key,
         "invalid base64 length " + std::to_string(base64(prehashed).size() - 1) +
             ": padded base64 has a multiple of four characters"},
        {"key base64 malformed", package, base64(prehashed), "%%%%", "invalid base64 character '%' at offset 0"},
        {"signature file cut short", package, base64(prehashed.substr(0, prehashed.find("\ntrusted comment: ") + 1)), key,
         "Invalid encoding in minisign data"},
        {"signature line of the wrong length", package, base64(with_line(prehashed, 1, "RUQAAAAA")), key,
         "Invalid encoding in minisign data"},
        {"unknown signature algorithm", package, base64(with_algorithm(prehashed, "EX")), key,
         "Unexpected signature algorithm"},
        {"key file without its comment", package, base64(prehashed), base64(key_->public_key_file().substr(
                                                                         key_->public_key_file().find('\n') + 1)),
         "Invalid encoding in minisign data"},
        {"key of another algorithm", package, base64(prehashed), base64(with_algorithm(key_->public_key_file(), "EX")),
         "This signature algorithm is not supported by this implementation"},
    };
    for (const auto& c : cases) {
        auto verified = verify_minisign(bytes_of(c.data), c.signature, c.public_key);
        if (c.error.empty()) {
            // The message after `<<` is evaluated only on failure, so `error()` is not read from a
            // result that verified.
            EXPECT_TRUE(verified) << c.name << ": " << verified.error();
        } else {
            // ASSERT, because the next line reads `error()`, which exists only on a failed result.
            // It ends the whole table at this row.
            ASSERT_FALSE(verified) << c.name;
            EXPECT_EQ(verified.error(), c.error) << c.name;
        }
    }
}

TEST_F(UpdateSignature, ASignatureThatIsNotTextSaysHowToGiveIt) {
    // The base64 itself is valid and the key is good, so only the decoded bytes are at fault: 0xFF
    // and 0xFE never occur in UTF-8.
    auto verified = verify_minisign(bytes_of("x"), base64("\xff\xfe"), key_->public_key_base64());
    ASSERT_FALSE(verified);
    EXPECT_NE(verified.error().find("not UTF-8 text"), std::string::npos) << verified.error();
    EXPECT_NE(verified.error().find("`.sig` file, as a string"), std::string::npos) << verified.error();
}

TEST(Base64, StandardAlphabetWithPadding) {
    struct Case {
        const char* text;
        std::string decoded;
        std::string error;
    };
    // "Zh==" shows the unused bits: 'h' is 33, or 100001, of which the top two bits complete the
    // byte 'f' and the other four, 0001, are left over. "Zg==" gives the same byte with 0000 left
    // over, so refusing the former leaves one spelling for each byte string. "+/+/" uses the two
    // symbols of the standard alphabet, while '-' belongs to the URL variant and is refused. The
    // trailing newline fails on the length, as a fifth character.
    const Case cases[] = {
        {"", "", ""},
        {"Zg==", "f", ""},
        {"Zm8=", "fo", ""},
        {"Zm9v", "foo", ""},
        {"+/+/", "\xfb\xff\xbf", ""},
        {"Zg", "", "invalid base64 length 2: padded base64 has a multiple of four characters"},
        {"Zh==", "", "invalid last base64 character 'h' at offset 1: its unused bits are not zero"},
        {"Z===", "", "invalid base64 padding at offset 1"},
        {"Zm-v", "", "invalid base64 character '-' at offset 2"},
        {"Zm9v\n", "", "invalid base64 length 5: padded base64 has a multiple of four characters"},
    };
    for (const auto& c : cases) {
        auto decoded = decode_base64(c.text);
        if (c.error.empty()) {
            // ASSERT, because the next line dereferences the result.
            ASSERT_TRUE(decoded) << c.text << ": " << decoded.error();
            EXPECT_EQ(std::string(decoded->begin(), decoded->end()), c.decoded) << c.text;
        } else {
            ASSERT_FALSE(decoded) << c.text;
            EXPECT_EQ(decoded.error(), c.error) << c.text;
        }
    }
}

}  // namespace
