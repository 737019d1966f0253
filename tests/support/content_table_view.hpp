#pragma once
// A web asset table made at test time with the build's own table builder, viewed as the program
// views its compiled-in table (config::WebAssetTable over constant arrays).

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "config/web_asset_table.hpp"
#include "tools/asset_table/table_builder.hpp"

namespace testing_support {

class ContentTableView {
public:
    explicit ContentTableView(asset_table::BuiltTable built) : built_(std::move(built)) {
        for (const auto& entry : built_.entries) entries_.push_back({entry.key, entry.stored});
        for (const auto& hash : built_.global_policy_hashes) global_.push_back(hash);
        for (const auto& page : built_.pages) {
            page_hashes_.emplace_back();
            for (const auto& hash : page.hashes) page_hashes_.back().push_back(hash);
        }
        for (std::size_t i = 0; i < built_.pages.size(); ++i) pages_.push_back({built_.pages[i].key, page_hashes_[i]});
        table_.hash_key = built_.hash_key;
        table_.displacements = built_.displacements;
        table_.entries = entries_;
        table_.global_policy_hashes = global_;
        table_.page_policy_hashes = {built_.page_displacements, pages_};
    }
    ContentTableView(const ContentTableView&) = delete;
    ContentTableView& operator=(const ContentTableView&) = delete;

    const config::WebAssetTable& table() const { return table_; }
    const asset_table::BuiltTable& built() const { return built_; }

private:
    asset_table::BuiltTable built_;
    std::vector<config::WebAssetEntry> entries_;
    std::vector<config::PolicyHash> global_;
    std::vector<std::vector<config::PolicyHash>> page_hashes_;
    std::vector<config::PagePolicyEntry> pages_;
    config::WebAssetTable table_;
};

// The files below `folder`, each under its path from there ("/assets/index.js"), compressed fast
// and placed as the generator does it: a test's own web content, built by the test.
inline std::unique_ptr<ContentTableView> make_content_table_of_folder(const std::filesystem::path& folder) {
    std::vector<asset_table::ContentFile> content;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        asset_table::Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        content.push_back({"/" + entry.path().lexically_relative(folder).generic_string(), std::move(bytes)});
    }
    asset_table::BuildSettings settings;
    settings.quality = 1;
    auto built = asset_table::build_table(content, settings);
    if (!built) return nullptr;
    return std::make_unique<ContentTableView>(std::move(*built));
}

// Files given as (key, text), compressed and placed as the generator does it.
inline std::unique_ptr<ContentTableView> make_content_table(
    const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<asset_table::ContentFile> content;
    for (const auto& [key, text] : files) content.push_back({key, asset_table::Bytes(text.begin(), text.end())});
    asset_table::BuildSettings settings;
    settings.quality = 5;
    auto built = asset_table::build_table(content, settings);
    if (!built) return nullptr;
    return std::make_unique<ContentTableView>(std::move(*built));
}

}  // namespace testing_support
