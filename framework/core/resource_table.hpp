#pragma once
// The resources of one web view that a command hands to its page by number (a "rid"): an offered
// update, a downloaded package. Each web view has a table of its own (Application::resources), so a
// page reaches only what its own calls made; the page releases an entry with the resources facility's
// `close`.
// Thread: any thread; each operation takes the table's one lock for one map operation.

#include "framework/core/result.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace framework {

using ResourceId = std::uint32_t;

class Resource {
public:
    virtual ~Resource() = default;
};

// "resource id <rid> is invalid": the failure of every look-up of an unknown or closed handle.
std::string invalid_resource_text(ResourceId rid);

class ResourceTable {
public:
    // Adds a resource; its handle is unique within the table while the entry lives.
    ResourceId add(std::shared_ptr<Resource> resource);

    // The resource, if the table holds `rid` and it is a T.
    template <class T>
    Result<std::shared_ptr<T>> get(ResourceId rid) const {
        auto typed = std::dynamic_pointer_cast<T>(find(rid));
        if (!typed) return fail(invalid_resource_text(rid));
        return typed;
    }

    // Removes the entry; a holder of the resource keeps it alive until it lets go.
    Result<void> close(ResourceId rid);

    // Removes every entry (the web view went away).
    void clear();

    std::size_t size() const;

private:
    std::shared_ptr<Resource> find(ResourceId rid) const;

    mutable std::mutex mutex_;
    ResourceId next_id_ = 1;
    std::map<ResourceId, std::shared_ptr<Resource>> entries_;
};

}  // namespace framework
