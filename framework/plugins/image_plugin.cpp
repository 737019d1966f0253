// The image namespace: images the page hands to the shell (for icons), kept in the calling web
// view's resource table as RGBA pixels. An image file is read only from a path the file-system
// facility admits.
// Thread: main thread.

#include "framework/application/application.hpp"
#include "framework/core/image_decoder.hpp"
#include "framework/plugins/admitted_paths.hpp"
#include "framework/plugins/core_namespaces.hpp"
#include "framework/plugins/plugin_arguments.hpp"

#include <fstream>
#include <iterator>

namespace framework {

namespace {

namespace args = plugin_arguments;

// Large enough for any icon, small enough that width * height * 4 stays far inside memory.
constexpr std::uint64_t max_image_side = 16384;

// What the page's image id stands for. For images made from raw pixels, make_image has checked
// that rgba holds exactly width * height * 4 bytes.
class ImageResource final : public Resource {
public:
    ImageResource(Bytes rgba, std::uint32_t width, std::uint32_t height)
        : rgba(std::move(rgba)), width(width), height(height) {}
    Bytes rgba;
    std::uint32_t width;
    std::uint32_t height;
};

// Bytes given as a list of numbers under `key`, or as the raw body.
Result<Bytes> read_bytes(const Invoke& invoke, std::string_view command, std::string_view key) {
    // A raw body wins, and the key is then not looked at.
    if (auto* raw = std::get_if<Bytes>(&invoke.body)) return *raw;
    const Json* list = args::member(invoke, key);
    if (!list || !list->is_array()) return fail(args::invalid_args(command, key, "expected a list of bytes"));
    Bytes bytes;
    bytes.reserve(list->size());
    for (const Json& byte : *list) {
        // One entry outside 0 to 255, or one that is no integer, refuses the whole list; without
        // the test the cast below would turn 256 into 0.
        if (!byte.is_number_integer() || byte.get<std::int64_t>() < 0 || byte.get<std::int64_t>() > 255) {
            return fail(args::invalid_args(command, key, "expected a list of bytes"));
        }
        bytes.push_back(static_cast<std::uint8_t>(byte.get<std::int64_t>()));
    }
    return bytes;
}

// Takes both sides and pixels from the decoder; the limits in make_image are not applied here.
Result<std::shared_ptr<ImageResource>> decode(const Bytes& bytes) {
    auto image = decode_image(bytes);
    if (!image) return fail(image.error());
    return std::make_shared<ImageResource>(std::move(image->rgba), image->width, image->height);
}

class ImagePlugin final : public Plugin {
public:
    explicit ImagePlugin(std::shared_ptr<AdmittedPaths> admitted) : admitted_(std::move(admitted)) {}

    std::string_view name() const override { return "image"; }

    // Ids are looked up and handed out in the table of the calling web view's label, so an id has
    // meaning only together with that label.
    bool handle(Invoke& invoke, std::string_view command) override {
        ResourceTable& table = invoke.app->resources(invoke.webview_label);
        // Puts a finished image in the table and answers with its id, or passes the error on. The
        // three commands that create images share it.
        auto add = [&](Result<std::shared_ptr<ImageResource>> image) -> Result<Json> {
            if (!image) return fail(image.error());
            return Json(table.add(std::move(*image)));
        };
        // A placeholder, since Result needs a value or an error from the start. Each branch below
        // either replaces it or returns before it is sent.
        Result<Json> answer = fail("");
        if (command == "new") {
            answer = add(make_image(invoke));
        } else if (command == "from_bytes") {
            auto bytes = read_bytes(invoke, command, "bytes");
            answer = bytes ? add(decode(*bytes)) : Result<Json>(fail(bytes.error()));
        } else if (command == "from_path") {
            answer = add(load(invoke));
        } else if (command == "rgba" || command == "size") {
            auto rid = args::u32(invoke, command, "rid");
            if (!rid) {
                answer = fail(rid.error());
            } else if (auto image = table.get<ImageResource>(*rid); !image) {
                answer = fail(image.error());
            } else if (command == "size") {
                answer = Json{{"width", (*image)->width}, {"height", (*image)->height}};
            } else {
                // The pixels go out as raw bytes and not as JSON, so this branch answers by itself
                // and returns early. They are not moved from, because the table still holds the
                // image.
                invoke.responder->respond(InvokeResponse::success_bytes((*image)->rgba));
                return true;
            }
        } else {
            return false;
        }
        invoke.responder->respond(answer ? InvokeResponse::success(std::move(*answer)) : InvokeResponse::failure(answer.error()));
        return true;
    }

private:
    static Result<std::shared_ptr<ImageResource>> make_image(const Invoke& invoke) {
        auto rgba = read_bytes(invoke, "new", "rgba");
        auto width = args::u32(invoke, "new", "width");
        auto height = args::u32(invoke, "new", "height");
        if (auto* error = args::first_error(rgba, width, height)) return fail(*error);
        // Checked before the product below, which at the limit is 16384 * 16384 * 4 = 1073741824
        // bytes.
        if (*width == 0 || *height == 0 || *width > max_image_side || *height > max_image_side) {
            return fail("the image's width and height must be between 1 and " + std::to_string(max_image_side));
        }
        // The first factor is widened so that the product is computed in 64 bits. An image of 2 by
        // 3 needs exactly 24 bytes; both missing and surplus bytes are refused.
        if (rgba->size() != std::uint64_t{*width} * *height * 4) {
            return fail("the image's RGBA data must hold width * height * 4 bytes");
        }
        return std::make_shared<ImageResource>(std::move(*rgba), *width, *height);
    }

    Result<std::shared_ptr<ImageResource>> load(const Invoke& invoke) const {
        auto path = args::text(invoke, "from_path", "path");
        if (!path) return fail(path.error());
        // The NUL test is needed because opening a file stops at the first NUL, while the
        // admission check gets the whole string: the two could then speak of different files.
        if (path->find('\0') != std::string::npos || !admitted_->admits(*path)) {
            return fail(std::string(forbidden_path_prefix) + *path);
        }
        std::ifstream file(*path, std::ios::binary);
        // The extra parentheses around the first iterator keep this line from being read as a
        // function declaration.
        Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // May come after the reading: a stream that did not open yields no bytes, and they are
        // dropped here before decode sees them.
        if (!file.is_open()) return fail("could not read the image: " + *path + " cannot be opened");
        return decode(bytes);
    }

    std::shared_ptr<AdmittedPaths> admitted_;
};

}  // namespace

// The same set as make_fs_plugin() uses without arguments, so this plug-in reads what was admitted
// there.
std::unique_ptr<Plugin> make_image_plugin() { return std::make_unique<ImagePlugin>(shared_admitted_paths()); }

}  // namespace framework
