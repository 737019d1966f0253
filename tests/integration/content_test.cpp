// The real shell under Xvfb serving its pages from a compiled-in web asset table, and the web view
// holding the page to the policy that came with it.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/integration/shell_process.hpp"

namespace {

using nlohmann::json;
using testing_support::ShellProcess;

using testing_support::fixture;
json page_report(const std::string& content) {
    ShellProcess shell(SHELL_UNDER_TEST, {{"QUARLENT_TEST_PAGE_SCRIPT", fixture("content_policy.js")},
                                          {"QUARLENT_TEST_WEB_CONTENT", content}});
    auto line = shell.wait_for_output("RESULT ");
    if (!line) {
        ADD_FAILURE() << "the page reported nothing; standard error:\n" << shell.standard_error();
        return json::object();
    }
    return json::parse(line->substr(7));
}

// The refusal of the page script's inline script, which names the page's policy.
const json* inline_refusal(const json& report) {
    if (!report.contains("violations")) return nullptr;
    for (const json& violation : report.at("violations")) {
        if (violation["blocked"] == "inline") return &violation;
    }
    return nullptr;
}

// The header's directives, each split into its sources.
std::map<std::string, std::vector<std::string>> directives(const std::string& policy) {
    std::map<std::string, std::vector<std::string>> parsed;
    std::size_t start = 0;
    while (start <= policy.size()) {
        auto end = policy.find("; ", start);
        if (end == std::string::npos) end = policy.size();
        std::vector<std::string> words;
        for (std::size_t at = start; at < end;) {
            auto space = policy.find(' ', at);
            if (space == std::string::npos || space > end) space = end;
            words.push_back(policy.substr(at, space - at));
            at = space + 1;
        }
        if (!words.empty()) parsed[words.front()] = std::vector<std::string>(words.begin() + 1, words.end());
        start = end + 2;
    }
    return parsed;
}

std::vector<std::string> hash_sources(const std::vector<std::string>& sources) {
    std::vector<std::string> hashes;
    for (const std::string& source : sources) {
        if (source.rfind("'sha256-", 0) == 0) hashes.push_back(source);
    }
    return hashes;
}

TEST(Content, TheFixtureSiteRunsUnderThePolicyThatCameWithIt) {
    const json report = page_report("fixture");
    ASSERT_FALSE(report.empty());
    // What the page holds ran: its hashed inline script, its module script and the chunk that the
    // script loads from the app origin, its style sheet and its image.
    EXPECT_EQ(report["title"], "Content fixture");
    EXPECT_EQ(report["inlineScript"], "ran");
    EXPECT_EQ(report["mainScript"], "ran");
    EXPECT_EQ(report["chunk"], "chunk");
    EXPECT_EQ(report["style"], "loaded");
    EXPECT_EQ(report["image"], 1);

    // What the policy keeps out was refused.
    EXPECT_EQ(report["unlistedRan"], false);
    EXPECT_EQ(report["evaluation"], "EvalError");
    EXPECT_EQ(report["appOriginFetch"], "refused");
    EXPECT_EQ(report["bridgeScript"], "failed");
    // The bridge scheme is a connection target, and App scripts may load (this one is not
    // registered, so only its answer fails).
    EXPECT_EQ(report["bridge"], 200);
    std::vector<std::string> blocked;
    for (const json& violation : report["violations"]) blocked.push_back(violation["blocked"]);
    EXPECT_EQ(blocked,
              (std::vector<std::string>{"inline", "eval", "app://localhost/index.html", "ipc://localhost/script.js"}));

    const json* refusal = inline_refusal(report);
    ASSERT_TRUE(refusal);
    EXPECT_EQ((*refusal)["directive"], "script-src-elem");
    const auto policy = directives((*refusal)["policy"]);
    EXPECT_EQ(policy.size(), 8u);
    const auto hashes = hash_sources(policy.at("script-src"));
    // Four script files (two of them with the same bytes) and the page's own inline script, last,
    // exactly as the web view hashes its text.
    ASSERT_EQ(hashes.size(), 5u);
    EXPECT_EQ(hashes[1], hashes[2]);
    ASSERT_EQ(report["ownInlineScripts"].size(), 1u);
    EXPECT_EQ(hashes.back(), report["ownInlineScripts"][0]);
    EXPECT_EQ(policy.at("style-src"), (std::vector<std::string>{"'self'", "'unsafe-inline'"}));
}

std::size_t script_files(const std::filesystem::path& folder) {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.size() > 3 && name.substr(name.size() - 3) == ".js") ++count;
    }
    return count;
}

TEST(Content, TheProgramsOwnPagesListTheirScriptHashes) {
    const std::pair<std::string, std::string> contents[] = {
        {"embedded", EMBEDDED_WEB_CONTENT},
        {"placeholder", std::string(INTEGRATION_FIXTURES) + "/../../../src/lib/placeholder"},
    };
    for (const auto& [content, folder] : contents) {
        SCOPED_TRACE(content);
        const json report = page_report(content);
        ASSERT_FALSE(report.empty());
        EXPECT_EQ(report["unlistedRan"], false);
        const json* refusal = inline_refusal(report);
        ASSERT_TRUE(refusal);
        const std::string header = (*refusal)["policy"];
        EXPECT_EQ(header.find("'nonce-"), std::string::npos);
        const auto policy = directives(header);
        const auto hashes = hash_sources(policy.at("script-src"));
        // One hash for each script file, then one for each of the page's inline scripts, in order.
        const std::vector<std::string> own = report["ownInlineScripts"];
        ASSERT_EQ(hashes.size(), script_files(folder) + own.size());
        EXPECT_EQ(std::vector<std::string>(hashes.end() - static_cast<std::ptrdiff_t>(own.size()), hashes.end()), own);
    }
}

}  // namespace
