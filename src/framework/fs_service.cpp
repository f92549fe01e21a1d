/*
 * Carries out the page's whole-file write. A request arrives either as raw bytes with the path in
 * a header or as arguments with Base64 data, and write_file brings both forms to one path and one
 * byte vector. admit_write_path then judges the path by the folders from scope_trees and by the
 * save dialog's grants, and only an admitted path is written. Each way through answers the
 * responder exactly once.
 */
#include "framework/fs_service.hpp"

#include "framework/call_router.hpp"
#include "framework/command.hpp"
#include "framework/plugin_call.hpp"

#include <cstdlib>
#include <glib.h>
#include <memory>

namespace vv::fw {
namespace {

constexpr const char* kWriteFile = "plugin:fs|write_file";
constexpr std::string_view kDownloadVariable = "$DOWNLOAD";
constexpr std::string_view kSubtree = "/**";

std::optional<std::string> percent_decoded(const std::string& text) {
    // GLib returns null for a malformed escape such as "%zz" or an encoded NUL; otherwise the text
    // is a new allocation that g_free has to release.
    std::unique_ptr<char, decltype(&g_free)> decoded(g_uri_unescape_string(text.c_str(), nullptr), g_free);
    if (!decoded) {
        return std::nullopt;
    }
    return std::string(decoded.get());
}

} // namespace

std::filesystem::path default_download_dir() {
    if (const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD); dir && *dir) {
        return dir;
    }
    const char* home = std::getenv("HOME");
    // A non-empty HOME wins over GLib's own idea of the home folder.
    return std::filesystem::path(home && *home ? home : g_get_home_dir()) / "Downloads";
}

Status FileSystemService::setup(const AppHandle&, PluginCommands& commands) {
    // The handler captures a bare `this`, so the service must live as long as the command can be
    // called.
    return commands.add(kWriteFile, [this](CommandRequest& request) { write_file(request); });
}

std::vector<std::filesystem::path> FileSystemService::scope_trees(const AppContext& context,
                                                                  const std::string& command) const {
    std::vector<std::filesystem::path> trees;
    const auto& table = context.capabilities;
    for (const auto& row : table.rows) {
        // A row without a scope adds no folder, as does one whose scope is absent from the table
        // or has no allow list.
        if (row.key != command || !row.scope) {
            continue;
        }
        auto scope = table.scopes.find(*row.scope);
        if (scope == table.scopes.end() || !scope->second.allow.is_array()) {
            continue;
        }
        for (const auto& entry : scope->second.allow) {
            const auto* path = entry.is_object() && entry.contains("path") && entry["path"].is_string()
                                   ? entry["path"].get_ptr<const std::string*>()
                                   : nullptr;
            // Only "<folder>/**" forms are granted here; the one folder variable is the Downloads folder.
            if (!path || path->size() < kSubtree.size() ||
                path->compare(path->size() - kSubtree.size(), kSubtree.size(), kSubtree) != 0) {
                // The length test comes first because the subtraction would wrap around for a path
                // shorter than the suffix.
                continue;
            }
            std::string folder = path->substr(0, path->size() - kSubtree.size());
            if (folder.rfind(kDownloadVariable, 0) == 0) {
                folder = m_download_dir().string() + folder.substr(kDownloadVariable.size());
            }
            if (!folder.empty() && folder.front() == '/') {
                trees.emplace_back(folder);
            }
        }
    }
    return trees;
}

void FileSystemService::write_file(CommandRequest& request) {
    std::string path;
    std::vector<std::uint8_t> bytes;
    if (auto* body = std::get_if<RawBody>(&request.args)) {
        auto header = body->headers.find("path");
        // A missing header and an undecodable one both end in the rejection below.
        auto decoded = header == body->headers.end() ? std::nullopt : percent_decoded(header->second);
        if (!decoded) {
            request.responder.reject("invalid args `path` for command `write_file`: missing the path header");
            return;
        }
        path = std::move(*decoded);
        // Moves the payload out instead of copying it, so request.args must not be read for it
        // afterwards.
        bytes = std::move(body->bytes);
    } else {
        PluginArgs args(request);
        auto given = args.string("path");
        if (!given) {
            request.responder.reject(given.error());
            return;
        }
        auto data = args.string("data");
        if (!data) {
            request.responder.reject(data.error());
            return;
        }
        auto decoded = decode_base64(*data);
        if (!decoded) {
            request.responder.reject(args.invalid("data", "expected Base64 text").message);
            return;
        }
        path = std::move(*given);
        bytes = std::move(*decoded);
    }

    // Reached only with a complete path and decoded bytes, so a malformed request is rejected
    // before the grants are consulted.
    auto admitted = admit_write_path(path, scope_trees(request.app.context(), kWriteFile), m_grants);
    if (!admitted) {
        request.responder.reject(admitted.error());
        return;
    }
    auto written = write_admitted(*admitted, bytes);
    written ? request.responder.resolve(json(nullptr)) : request.responder.reject(written.error());
}

} // namespace vv::fw
