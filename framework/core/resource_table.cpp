/*
 * Hands out numeric handles for shared resources and looks them up again, holding one mutex for
 * each access to the table.
 */
#include "framework/core/resource_table.hpp"

namespace framework {

std::string invalid_resource_text(ResourceId rid) { return "resource id " + std::to_string(rid) + " is invalid"; }

ResourceId ResourceTable::add(std::shared_ptr<Resource> resource) {
    std::lock_guard lock(mutex_);
    // Skip 0 and handles still in use; a table would need 2^32 live entries to find none.
    ResourceId rid = next_id_;
    while (rid == 0 || entries_.contains(rid)) ++rid;
    // Counting on instead of taking the lowest free number keeps a closed handle from soon naming
    // another resource.
    next_id_ = rid + 1;
    entries_.emplace(rid, std::move(resource));
    return rid;
}

Result<void> ResourceTable::close(ResourceId rid) {
    std::lock_guard lock(mutex_);
    if (entries_.erase(rid) == 0) return fail(invalid_resource_text(rid));
    return {};
}

void ResourceTable::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

std::size_t ResourceTable::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

// The caller gets its own share of the resource, so it stays alive even if another thread closes
// the handle right afterwards. An unknown handle gives null.
std::shared_ptr<Resource> ResourceTable::find(ResourceId rid) const {
    std::lock_guard lock(mutex_);
    auto entry = entries_.find(rid);
    return entry == entries_.end() ? nullptr : entry->second;
}

}  // namespace framework
