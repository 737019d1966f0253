#pragma once
// Managed state: objects that the application shares with command handlers, one object per type.
// Thread: registered before the build on the main thread; read from any thread afterwards (nothing
// is added once the application runs, so reads take no lock).

#include <map>
#include <memory>
#include <typeindex>

namespace framework {

class ManagedState {
public:
    // Refuses a second object of the same type.
    template <class T>
    bool insert(std::shared_ptr<T> object) {
        return objects_.emplace(std::type_index(typeid(T)), std::move(object)).second;
    }

    template <class T>
    std::shared_ptr<T> get() const {
        auto found = objects_.find(std::type_index(typeid(T)));
        if (found == objects_.end()) return nullptr;
        return std::static_pointer_cast<T>(found->second);
    }

private:
    std::map<std::type_index, std::shared_ptr<void>> objects_;
};

}  // namespace framework
