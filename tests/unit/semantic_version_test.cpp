/*
 * Checks how version texts are parsed, refused and ordered. Accepted texts are parsed, compared
 * part by part with a table row and turned back into the same text, while refused ones must give
 * one exact message. The precedence tests get their values through version(), and
 * expect_increasing() compares every pair of a chain in both directions. Build metadata stays out
 * of those chains and has a test of its own, because it is kept by the parser but has no say in
 * the order.
 */
#include "config/semantic_version.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using config::PrereleaseIdentifier;
using config::SemanticVersion;

// One text with the parts it must split into. The text is also the expected output of to_string(),
// so a row has to be written in exactly the form that the version prints.
struct AcceptCase {
    const char* text;
    std::uint64_t major, minor, patch;
    std::vector<PrereleaseIdentifier> pre_release;
    std::vector<std::string> build;
};

// Builds the numeric kind of identifier. The kind matters as much as the value, because numeric
// and textual identifiers are ordered by different rules.
PrereleaseIdentifier num(std::uint64_t value) { return PrereleaseIdentifier{value}; }
// Builds the textual kind; the explicit std::string keeps the literal from being passed on as a
// bare pointer.
PrereleaseIdentifier text(const char* value) { return PrereleaseIdentifier{std::string(value)}; }

// An identifier is numeric only when all its characters are digits: "12" is a number, "0valid" and
// "1--" are text. The first hyphen after the patch number is the separator, so
// "1.2.3----RC-SNAPSHOT" keeps three hyphens in its identifier. Once a plus has been seen, a
// hyphen is part of the build metadata, as in "1-rc".
TEST(SemanticVersionParse, AcceptsTheGrammarAndKeepsEveryPart) {
    const std::vector<AcceptCase> cases = {
        {"0.0.4", 0, 0, 4, {}, {}},
        {"1.2.3", 1, 2, 3, {}, {}},
        {"10.20.30", 10, 20, 30, {}, {}},
        {"0.1.0-beta.5", 0, 1, 0, {text("beta"), num(5)}, {}},
        {"1.1.2-prerelease+meta", 1, 1, 2, {text("prerelease")}, {"meta"}},
        {"1.1.2+meta-valid", 1, 1, 2, {}, {"meta-valid"}},
        {"1.0.0-alpha.beta.1", 1, 0, 0, {text("alpha"), text("beta"), num(1)}, {}},
        {"1.0.0-alpha0.valid", 1, 0, 0, {text("alpha0"), text("valid")}, {}},
        {"1.0.0-alpha.0valid", 1, 0, 0, {text("alpha"), text("0valid")}, {}},
        {"1.0.0-0A.is.legal", 1, 0, 0, {text("0A"), text("is"), text("legal")}, {}},
        {"1.0.0-0", 1, 0, 0, {num(0)}, {}},
        {"1.0.0-rc.1+build.1", 1, 0, 0, {text("rc"), num(1)}, {"build", "1"}},
        {"10.2.3-DEV-SNAPSHOT", 10, 2, 3, {text("DEV-SNAPSHOT")}, {}},
        {"1.2.3----RC-SNAPSHOT.12.9.1--.12+788", 1, 2, 3,
         {text("---RC-SNAPSHOT"), num(12), num(9), text("1--"), num(12)}, {"788"}},
        {"1.0.0+0.build.1-rc.10000aaa-kk-0.1", 1, 0, 0, {}, {"0", "build", "1-rc", "10000aaa-kk-0", "1"}},
        {"1.0.0+001", 1, 0, 0, {}, {"001"}},  // build identifiers may have leading zeros
        {"1.0.0-x-y-z.--", 1, 0, 0, {text("x-y-z"), text("--")}, {}},
        {"18446744073709551615.18446744073709551615.18446744073709551615", 18446744073709551615u,
         18446744073709551615u, 18446744073709551615u, {}, {}},
        {"1.0.0-18446744073709551615", 1, 0, 0, {num(18446744073709551615u)}, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        auto parsed = SemanticVersion::parse(row.text);
        // Fatal, because the lines below dereference the result; the error text is only evaluated
        // when parsing failed.
        ASSERT_TRUE(parsed.ok()) << parsed.error();
        EXPECT_EQ(parsed->major, row.major);
        EXPECT_EQ(parsed->minor, row.minor);
        EXPECT_EQ(parsed->patch, row.patch);
        EXPECT_EQ(parsed->pre_release, row.pre_release);
        EXPECT_EQ(parsed->build, row.build);
        // The round trip can be exact because numbers with leading zeros are refused, while a
        // build identifier such as "001" is kept as text.
        EXPECT_EQ(parsed->to_string(), row.text);
    }
}

struct RejectCase {
    const char* name;
    const char* text;
    const char* message;
};

// The three numbers end at the first hyphen or plus and are counted before their characters are
// looked at: "1.2.3.DEV" reports four parts, not a bad letter, and "-1.0.3-gamma+b7718" leaves an
// empty front that counts as one. 18446744073709551616 is one more than an unsigned 64-bit number
// holds. Characters that do not print as ASCII are reported as a hexadecimal byte.
TEST(SemanticVersionParse, RefusesEverythingOutsideTheGrammarWithItsReason) {
    const std::vector<RejectCase> cases = {
        {"empty", "", "empty text where a version such as 1.2.3 was expected"},
        {"one number", "1", "expected three dot-separated numbers (major.minor.patch), found 1"},
        {"two numbers", "1.2", "expected three dot-separated numbers (major.minor.patch), found 2"},
        {"four numbers", "1.2.3.4", "expected three dot-separated numbers (major.minor.patch), found 4"},
        {"fourth part text", "1.2.3.DEV", "expected three dot-separated numbers (major.minor.patch), found 4"},
        {"pre-release after two numbers", "1.2-SNAPSHOT",
         "expected three dot-separated numbers (major.minor.patch), found 2"},
        {"leading v", "v1.2.3", "unexpected character 'v' in major version number"},
        {"capital V", "V1.2.3", "unexpected character 'V' in major version number"},
        {"leading space", " 1.2.3", "unexpected character ' ' in major version number"},
        {"trailing space", "1.2.3 ", "unexpected character ' ' in patch version number"},
        {"trailing newline", "1.2.3\n", "unexpected character byte 0x0A in patch version number"},
        {"empty major", ".2.3", "empty major version number"},
        {"empty patch", "1.2.", "empty patch version number"},
        {"leading zero major", "01.1.1", "major version number has a leading zero"},
        {"leading zero minor", "1.01.1", "minor version number has a leading zero"},
        {"leading zero patch", "1.1.01", "patch version number has a leading zero"},
        {"negative", "-1.0.3-gamma+b7718", "expected three dot-separated numbers (major.minor.patch), found 1"},
        {"only pre-release", "-invalid", "expected three dot-separated numbers (major.minor.patch), found 1"},
        {"only build", "+justmeta", "expected three dot-separated numbers (major.minor.patch), found 1"},
        {"words", "alpha.beta.1", "unexpected character 'a' in major version number"},
        {"major overflow", "18446744073709551616.0.0",
         "major version number is larger than 18446744073709551615"},
        {"patch overflow", "1.0.99999999999999999999", "patch version number is larger than 18446744073709551615"},
        {"empty pre-release", "1.0.0-", "empty pre-release identifier"},
        {"empty pre-release identifier", "1.0.0-alpha..1", "empty pre-release identifier"},
        {"trailing dot in pre-release", "1.0.0-alpha.", "empty pre-release identifier"},
        {"underscore in pre-release", "1.0.0-alpha_beta",
         "unexpected character '_' in pre-release identifier \"alpha_beta\""},
        {"non-ASCII in pre-release", "1.0.0-b\xC3\xA9ta",
         "unexpected character byte 0xC3 in pre-release identifier \"b\xC3\xA9ta\""},
        {"leading zero in numeric pre-release", "1.2.3-0123",
         "pre-release identifier \"0123\" has a leading zero"},
        {"leading zero later", "1.2.3-rc.01", "pre-release identifier \"01\" has a leading zero"},
        {"numeric pre-release overflow", "1.0.0-18446744073709551616",
         "pre-release identifier \"18446744073709551616\" is larger than 18446744073709551615"},
        {"empty build", "1.0.0+", "empty build metadata identifier"},
        {"empty build identifier", "1.1.2+.123", "empty build metadata identifier"},
        {"second plus", "9.8.7+meta+meta", "unexpected character '+' in build metadata identifier \"meta+meta\""},
        {"second plus after pre-release", "9.8.7-whatever+meta+meta",
         "unexpected character '+' in build metadata identifier \"meta+meta\""},
        {"space in build", "1.0.0+a b", "unexpected character ' ' in build metadata identifier \"a b\""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        auto parsed = SemanticVersion::parse(row.text);
        // The dereference is evaluated only when the text was accepted against expectation, so
        // there is a version to print.
        ASSERT_FALSE(parsed.ok()) << "parsed as " << parsed->to_string();
        EXPECT_EQ(parsed.error(), row.message);
    }
}

// A fatal assertion needs a function that returns void, so this one records the failure and hands
// back a default version, and the caller's comparisons still run.
SemanticVersion version(const char* text) {
    auto parsed = SemanticVersion::parse(text);
    EXPECT_TRUE(parsed.ok()) << text << ": " << parsed.error();
    return parsed.ok() ? *parsed : SemanticVersion{};
}

// Each chain is in strictly increasing precedence; every pair is checked both ways.
void expect_increasing(const std::vector<const char*>& chain) {
    // The inner loop starts at 0 and not at i + 1, so each version also meets itself and must be
    // equal to itself. For that reason a chain must not hold two versions of equal precedence,
    // such as two that differ only in build metadata.
    for (std::size_t i = 0; i < chain.size(); ++i) {
        for (std::size_t j = 0; j < chain.size(); ++j) {
            SCOPED_TRACE(std::string(chain[i]) + " against " + chain[j]);
            auto a = version(chain[i]);
            auto b = version(chain[j]);
            EXPECT_EQ(a < b, i < j);
            EXPECT_EQ(a > b, i > j);
            EXPECT_EQ(a == b, i == j);
            EXPECT_EQ(a != b, i != j);
        }
    }
}

TEST(SemanticVersionPrecedence, FollowsTheSemVerDocumentsExampleChain) {
    // The example chain of item 11 of Semantic Versioning 2.0.0.
    expect_increasing({"1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta", "1.0.0-beta.2",
                       "1.0.0-beta.11", "1.0.0-rc.1", "1.0.0"});
    // Here major decides before minor and minor before patch.
    expect_increasing({"1.0.0", "2.0.0", "2.1.0", "2.1.1"});
}

TEST(SemanticVersionPrecedence, ComparesEachPartByItsOwnRule) {
    // Numbers numerically, not as text.
    expect_increasing({"1.9.0", "1.10.0", "9.0.0", "10.0.0"});
    // Numeric identifiers numerically; numeric before alphanumeric; alphanumeric in ASCII order.
    expect_increasing({"1.0.0-2", "1.0.0-10", "1.0.0-999", "1.0.0-A", "1.0.0-a", "1.0.0-a10", "1.0.0-a2"});
    // Numbers beyond 32 bits.
    expect_increasing({"1.0.0-4294967296", "1.0.0-18446744073709551615", "4294967296.0.0",
                       "18446744073709551615.0.0"});
    // The running version and its neighbours.
    expect_increasing({"0.1.0-beta.4", "0.1.0-beta.5", "0.1.0-beta.5.1", "0.1.0-rc.1", "0.1.0", "0.1.1-alpha"});
}

// The metadata is chosen to contradict the expected order: zzz sorts after aaa and 999 after 0, so
// a comparison that looked at it would fail the two less-than checks. The three-way operator is
// also checked directly, next to equality.
TEST(SemanticVersionPrecedence, IgnoresBuildMetadata) {
    EXPECT_EQ(version("1.0.0+a"), version("1.0.0+b"));
    EXPECT_EQ(version("1.0.0+a"), version("1.0.0"));
    EXPECT_TRUE((version("1.0.0-alpha+zzz") <=> version("1.0.0-alpha+aaa")) == 0);
    EXPECT_LT(version("1.0.0-alpha+zzz"), version("1.0.0-alpha.1+aaa"));
    EXPECT_LT(version("1.0.0+999"), version("1.0.1+0"));
    // The metadata itself is kept, so that a caller can still tell the two apart.
    EXPECT_NE(version("1.0.0+a").build, version("1.0.0+b").build);
}

}  // namespace
