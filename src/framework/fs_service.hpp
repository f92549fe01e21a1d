#pragma once
// The file-system service: the page's whole-file write ("plugin:fs|write_file"), confined to the capability
// table's scope (the Downloads folder and below) and to the paths this run's save dialog answered. No GTK
// here.
//
// Arguments: {path, data: <Base64>}, or a bytes payload with the path in the "path" header
// (percent-encoded).

#include "context/app_context.hpp"
#include "framework/app_handle.hpp"
#include "framework/service.hpp"
#include "framework/write_scope.hpp"

#include <filesystem>
#include <functional>
#include <vector>

namespace vv::fw {

// The XDG Downloads folder, else $HOME/Downloads.
std::filesystem::path default_download_dir();

class FileSystemService : public Service {
public:
    explicit FileSystemService(std::function<std::filesystem::path()> download_dir = default_download_dir)
        : m_download_dir(std::move(download_dir)) {}

    std::string_view name() const override { return "fs"; }
    Status setup(const AppHandle& app, PluginCommands& commands) override;

    // The save dialog's answer: admitted for one write wherever it is.
    void grant(const std::filesystem::path& chosen) { m_grants.grant(chosen); }

    // The folders the scope of `command` allows, with "$DOWNLOAD" resolved.
    std::vector<std::filesystem::path> scope_trees(const AppContext& context,
                                                   const std::string& command) const;

private:
    void write_file(CommandRequest& request);

    std::function<std::filesystem::path()> m_download_dir;
    WriteGrants m_grants;
};

} // namespace vv::fw
