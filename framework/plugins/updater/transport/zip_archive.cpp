// ZIP extraction with libarchive (see package_install.hpp). Part of the update transport module.
// Thread: any.

#include "framework/plugins/updater/transport/update_transport.hpp"

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <string>

namespace framework::updater {

namespace {

// The library frees readers and disk writers by different functions, so each has its own deleter;
// with unique_ptr every early return releases both.
struct ArchiveReader {
    void operator()(archive* handle) const { archive_read_free(handle); }
};
struct ArchiveWriter {
    void operator()(archive* handle) const { archive_write_free(handle); }
};

// An entry name that stays inside the folder: relative, without a ".." part.
bool stays_inside(std::string_view name) {
    // A colon is refused anywhere in the name, which covers drive forms such as "C:x" along with
    // ordinary names that hold one.
    if (name.empty() || name.front() == '/' || name.front() == '\\' || name.find(':') != std::string_view::npos) {
        return false;
    }
    // Both slashes separate parts. "a\..\b" is refused at its second part even though it would
    // resolve inside the folder, while "..a" passes, and "docs/" leaves an empty rest that ends
    // the loop.
    while (!name.empty()) {
        auto end = name.find_first_of("/\\");
        if (name.substr(0, end) == "..") return false;
        if (end == std::string_view::npos) break;
        name.remove_prefix(end + 1);
    }
    return true;
}

// The library's own text for its last failure; it may have none.
std::string archive_failure(archive* handle) {
    const char* text = archive_error_string(handle);
    return text && *text ? text : "unknown error";
}

}  // namespace

// A failure leaves whatever was already written in `folder`; removing it is up to the caller.
Result<void> libarchive_extract_zip(std::span<const std::uint8_t> bytes, const std::filesystem::path& folder, ZipLimits limits) {
    std::unique_ptr<archive, ArchiveReader> reader(archive_read_new());
    std::unique_ptr<archive, ArchiveWriter> writer(archive_write_disk_new());
    if (!reader || !writer) return fail("the update archive could not be read: out of memory");
    archive_read_support_format_zip(reader.get());
    archive_write_disk_set_options(writer.get(), ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS);
    // The reader works directly on the caller's bytes, which must stay unchanged until extraction
    // ends.
    if (archive_read_open_memory(reader.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) {
        return fail("the update archive could not be read: " + archive_failure(reader.get()));
    }
    archive_entry* entry = nullptr;
    std::size_t entries = 0;
    std::uint64_t unpacked = 0;
    while (true) {
        int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF) break;
        if (status != ARCHIVE_OK) return fail("the update archive could not be read: " + archive_failure(reader.get()));
        // Counted before the type is looked at, so skipped links use up the limit too. With a
        // limit of 2, the third header ends the extraction.
        if (++entries > limits.entries) {
            return fail("the update archive holds more than " + std::to_string(limits.entries) + " entries");
        }
        const char* name = archive_entry_pathname(entry);
        if (!name || !stays_inside(name)) {
            return fail("the update archive holds an entry outside its folder: " + std::string(name ? name : ""));
        }
        auto type = archive_entry_filetype(entry);
        if ((type != AE_IFREG && type != AE_IFDIR) || archive_entry_hardlink(entry)) continue;
        std::filesystem::path target = folder / name;
        // The writer takes its destination from the entry, so without this the file would land
        // relative to the working directory.
        archive_entry_set_pathname(entry, target.string().c_str());
        if (archive_write_header(writer.get(), entry) != ARCHIVE_OK) {
            return fail("the update archive could not be extracted: " + archive_failure(writer.get()));
        }
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        while ((status = archive_read_data_block(reader.get(), &block, &size, &offset)) == ARCHIVE_OK) {
            // The sum runs across the whole archive and counts bytes as they come out, not the
            // sizes the headers claim; the check precedes the write, so the block that passes the
            // limit never reaches the disk.
            unpacked += size;
            if (unpacked > limits.total_bytes) {
                return fail("the update archive unpacks to more than " + std::to_string(limits.total_bytes) + " bytes");
            }
            if (archive_write_data_block(writer.get(), block, size, offset) != ARCHIVE_OK) {
                return fail("the update archive could not be extracted: " + archive_failure(writer.get()));
            }
        }
        // The end of an entry's data is also reported as ARCHIVE_EOF; any other status means the
        // data broke off or was damaged.
        if (status != ARCHIVE_EOF) return fail("the update archive could not be read: " + archive_failure(reader.get()));
        if (archive_write_finish_entry(writer.get()) != ARCHIVE_OK) {
            return fail("the update archive could not be extracted: " + archive_failure(writer.get()));
        }
    }
    return {};
}

}  // namespace framework::updater
