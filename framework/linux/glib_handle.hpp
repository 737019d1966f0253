#pragma once
// Owning holders for GLib and GObject handles, so that no naked handle crosses a function boundary,
// and a holder for the GError that a call fills in, so that no error is freed by hand.
// Thread: the holders are values; any thread, as the handle they hold allows.

#include <glib-object.h>

#include <memory>
#include <string>
#include <string_view>

namespace framework {

// One owning holder for every kind of GLib handle: the handle's own release function is part of
// the type.
template <class T, auto release>
struct GReleaser {
    void operator()(T* handle) const {
        if (handle) release(handle);
    }
};
template <class T, auto release>
using GHandle = std::unique_ptr<T, GReleaser<T, release>>;

using GCharPtr = GHandle<gchar, g_free>;
using GBytesPtr = GHandle<GBytes, g_bytes_unref>;
using GVariantPtr = GHandle<GVariant, g_variant_unref>;
using GHashTablePtr = GHandle<GHashTable, g_hash_table_unref>;
using GErrorPtr = GHandle<GError, g_error_free>;

// Holds one reference to a GObject. adopt() takes a reference the caller owns (a "transfer full"
// return); retain() adds a reference of its own.
template <class T>
class GObjectPtr {
public:
    GObjectPtr() = default;
    static GObjectPtr adopt(T* object) { return GObjectPtr(object); }
    static GObjectPtr retain(T* object) {
        if (object) g_object_ref(object);
        return GObjectPtr(object);
    }

    T* get() const { return ptr_.get(); }
    T* release() { return ptr_.release(); }
    explicit operator bool() const { return static_cast<bool>(ptr_); }

private:
    explicit GObjectPtr(T* object) : ptr_(object) {}
    std::unique_ptr<T, GReleaser<void, g_object_unref>> ptr_;
};

// The GError** of one call: pass out() to the call, then ask whether it failed and why. The error
// is freed with the holder.
class GErrorHolder {
public:
    GError** out() { return &error_; }
    explicit operator bool() const { return error_ != nullptr; }
    const GError* get() const { return error_; }
    // The error's message, or `fallback` when the call failed without setting one.
    std::string message(std::string_view fallback = "unknown error") const {
        return error_ && error_->message ? std::string(error_->message) : std::string(fallback);
    }
    ~GErrorHolder() {
        if (error_) g_error_free(error_);
    }
    GErrorHolder() = default;
    GErrorHolder(const GErrorHolder&) = delete;
    GErrorHolder& operator=(const GErrorHolder&) = delete;

private:
    GError* error_ = nullptr;
};

}  // namespace framework
