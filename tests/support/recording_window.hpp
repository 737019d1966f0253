#pragma once
// A window host that records the scripts run in its page and its reloads, and answers every query
// with a fixed value: for tests of what the shell sends to a page, without a window system.

#include "framework/core/web_view_host.hpp"

#include <string>
#include <vector>

namespace testing_support {

class RecordingWindow final : public framework::WindowHost {
public:
    explicit RecordingWindow(std::string label) : label_(std::move(label)) {}

    std::vector<std::string> scripts;
    int reloads = 0;

    const std::string& label() const override { return label_; }
    void run_script(const std::string& script) override { scripts.push_back(script); }
    void reload() override { ++reloads; }
    std::string title() const override { return "Quarlent"; }
    int scale_factor() const override { return 1; }
    std::string theme() const override { return "light"; }
    bool has(framework::WindowFlag) const override { return false; }
    framework::PixelSize inner_size() const override { return {}; }
    framework::PixelPoint inner_position() const override { return {}; }
    framework::PixelSize outer_size() const override { return {}; }
    framework::PixelPoint outer_position() const override { return {}; }
    std::optional<framework::MonitorInfo> current_monitor() const override { return std::nullopt; }
    framework::PixelPoint cursor_position() const override { return {}; }
    framework::PixelPoint webview_position() const override { return {}; }
    framework::PixelSize webview_size() const override { return {}; }
    void start_dragging() override {}
    void toggle_maximized() override {}
    framework::Result<void> toggle_developer_tools() override { return framework::fail("not here"); }

private:
    std::string label_;
};

}  // namespace testing_support
