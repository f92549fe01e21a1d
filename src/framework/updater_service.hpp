#pragma once
// The updater service: asks the configured feed whether it offers a newer version ("plugin:updater|check"),
// downloads the package with its progress on a channel, checks its minisign signature against the configured
// key, and installs it by writing it beside the executable and renaming it over it
// ("plugin:updater|download_and_install", or "download" then "install"). The page restarts the program
// afterwards. No GTK here.
//
// Nothing is written before the exact downloaded bytes verify; the feed never receives the session token.

#include "framework/channel.hpp"
#include "framework/http_fetch.hpp"
#include "framework/service.hpp"
#include "framework/update_manifest.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vv::fw {

struct UpdaterSettings {
    std::vector<std::string> endpoints;
    std::string pubkey; // Base64 of the minisign public-key file
};

// plugins -> "updater" -> "endpoints" and "pubkey".
UpdaterSettings updater_settings(const AppContext& context);

inline constexpr std::size_t kMaxManifestBytes = 1 << 20;
inline constexpr std::size_t kMaxPackageBytes = std::size_t(512) << 20;

// Verifies `package` against `signature_base64` (Base64 of the signature file) with `pubkey_base64`, then
// replaces `executable` with it, keeping its permissions.
Status verify_update(const std::vector<std::uint8_t>& package, const std::string& signature_base64,
                     const std::string& pubkey_base64);
Status install_update(const std::vector<std::uint8_t>& package, const std::filesystem::path& executable);

class UpdaterService : public Service {
public:
    using HttpGet = std::function<Result<HttpResponse>(const HttpRequest&, const HttpProgress&)>;

    explicit UpdaterService(HttpGet get = http_get);

    std::string_view name() const override { return "updater"; }
    Status setup(const AppHandle& app, PluginCommands& commands) override;

private:
    struct Found {
        std::string version;
        UpdatePlatform package;
        HttpHeaders headers;
        bool busy = false;
        std::optional<std::vector<std::uint8_t>> verified;
    };

    void check(CommandRequest& request);
    // Downloads and verifies; installs too when `install` is set, else keeps the verified bytes.
    void download(CommandRequest& request, bool install);
    void install(CommandRequest& request);

    Result<json> run_check(const AppHandle& app, const HttpHeaders& headers,
                           std::optional<std::chrono::milliseconds> timeout);
    Result<std::vector<std::uint8_t>> fetch_verified(const Found& found,
                                                     const std::optional<Channel>& progress) const;

    HttpGet m_get;
    UpdaterSettings m_settings;
    bool m_https_only = true;
    std::mutex m_mutex;
    std::uint64_t m_next_rid = 1;
    std::map<std::uint64_t, Found> m_found;
};

} // namespace vv::fw
