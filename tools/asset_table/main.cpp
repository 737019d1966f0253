// The web asset table generator: reads a web content folder and writes the table that the program
// compiles in (a C++ source and header, an assembly file and the blob of Brotli streams that it
// embeds with .incbin).
//
// Usage: quarlent_asset_table --content <folder> --output <folder> --name <identifier>
//                             --namespace <C++ namespace> --variable <identifier> [--quality <0-11>]
// Writes <output>/<name>.cpp, <name>.hpp, <name>.S and <name>.bin, each only when its text changed.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "framework/content_signature.hpp"
#include "tools/asset_table/table_builder.hpp"

namespace fs = std::filesystem;

namespace {

struct Options {
    fs::path content;
    fs::path output;
    std::string name;
    std::string cpp_namespace;
    std::string variable;
    int quality = 11;
};

[[noreturn]] void fail_with(const std::string& message) {
    std::cerr << "asset table: " << message << std::endl;
    std::exit(1);
}

Options read_options(int argc, char** argv) {
    std::map<std::string, std::string> values;
    for (int i = 1; i + 1 < argc; i += 2) values[argv[i]] = argv[i + 1];
    if (argc % 2 == 0) fail_with("every option takes one value");
    const auto required = [&](const std::string& option) {
        auto found = values.find(option);
        if (found == values.end() || found->second.empty()) fail_with("missing " + option);
        return found->second;
    };
    Options options;
    options.content = required("--content");
    options.output = required("--output");
    options.name = required("--name");
    options.cpp_namespace = required("--namespace");
    options.variable = required("--variable");
    if (auto quality = values.find("--quality"); quality != values.end()) {
        options.quality = std::stoi(quality->second);
        if (options.quality < 0 || options.quality > 11) fail_with("--quality takes 0 to 11");
    }
    return options;
}

asset_table::Bytes read_file(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) fail_with("cannot read " + path.string());
    return asset_table::Bytes(std::istreambuf_iterator<char>(file), {});
}

// Writes only a changed file, so that an unchanged table compiles nothing again.
void write_if_changed(const fs::path& path, std::string_view text) {
    {
        std::ifstream existing(path, std::ios::binary);
        if (existing) {
            std::string old(std::istreambuf_iterator<char>(existing), {});
            if (old == text) return;
        }
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!file) fail_with("cannot write " + path.string());
}

bool valid_utf8(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xe  ? 3
                             : (lead >> 3) == 0x1e ? 4
                                                   : 0;
        if (length == 0 || at + length > text.size()) return false;
        for (std::size_t i = 1; i < length; ++i) {
            if ((static_cast<unsigned char>(text[at + i]) & 0xc0) != 0x80) return false;
        }
        at += length;
    }
    return true;
}

// The files of the folder with their asset keys, in key order.
std::vector<asset_table::ContentFile> read_content(const fs::path& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) fail_with("the web content folder " + folder.string() + " does not exist");
    std::vector<asset_table::ContentFile> files;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (!it->is_regular_file()) continue;
        const std::string relative = fs::relative(it->path(), folder).generic_string();
        asset_table::ContentFile file{"/" + relative, read_file(it->path())};
        // The content server reads "\" as a separator and decodes request paths as UTF-8, so such a
        // name can never be asked for.
        if (file.key.find('\\') != std::string::npos || !valid_utf8(file.key)) {
            std::cerr << "asset table: warning: " << file.key << " can never be requested (a \"\\\" or a name that"
                      << " is not UTF-8)" << std::endl;
        }
        files.push_back(std::move(file));
    }
    if (error) fail_with("cannot read the folder " + folder.string() + ": " + error.message());
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    return files;
}

bool ends_with(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// A script or style sheet that the signature detector recognised would be served under that type
// instead of its own, and the web view would refuse it.
void check_signatures(const std::vector<asset_table::ContentFile>& files) {
    for (const auto& file : files) {
        if (!ends_with(file.key, ".js") && !ends_with(file.key, ".mjs") && !ends_with(file.key, ".css")) continue;
        if (auto type = framework::detect_content_signature(file.plain)) {
            fail_with(file.key + " opens like " + std::string(*type) +
                      ", so it would be served under that type; change its first bytes");
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = read_options(argc, argv);
    auto files = read_content(options.content);
    check_signatures(files);
    const bool has_index =
        std::any_of(files.begin(), files.end(), [](const auto& f) { return f.key == "/index.html"; });
    if (!has_index) {
        std::cerr << "asset table: warning: " << options.content.string()
                  << " has no index.html, so every request will be answered with 500" << std::endl;
    }

    asset_table::BuildSettings settings;
    settings.quality = options.quality;
    auto table = asset_table::build_table(files, settings);
    if (!table) fail_with(table.error());

    std::error_code error;
    fs::create_directories(options.output, error);
    if (error) fail_with("cannot create " + options.output.string() + ": " + error.message());
    const fs::path blob_path = fs::absolute(options.output / (options.name + ".bin"));

    asset_table::GeneratedNames names;
    names.cpp_namespace = options.cpp_namespace;
    names.variable = options.variable;
    names.header_file = options.name + ".hpp";
    names.assembly_file = options.name + ".S";
    names.blob_symbol = options.name + "_brotli_streams";
    names.blob_path = blob_path.string();
    names.content_folder = fs::absolute(options.content).lexically_normal().string();

    const asset_table::Bytes blob = asset_table::render_blob(*table);
    write_if_changed(blob_path, std::string_view(reinterpret_cast<const char*>(blob.data()), blob.size()));
    write_if_changed(options.output / (options.name + ".hpp"), asset_table::render_header(names));
    write_if_changed(options.output / (options.name + ".cpp"), asset_table::render_source(*table, names));
    write_if_changed(options.output / (options.name + ".S"), asset_table::render_assembly(*table, names));
    return 0;
}
