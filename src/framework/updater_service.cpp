/*
 * Runs the updater's commands as a handle-based flow. A check stores what it found in m_found
 * under a fresh id, and the download and install commands look that id up again. Arguments are
 * read before the responder is moved out of the request; the network and disk work then runs on
 * the app's pool, on copies or moved data, without holding m_mutex. The mutex guards m_found and
 * m_next_rid, while a handle's busy flag keeps a second download or install off it until the first
 * has ended. Package bytes reach install_update only after fetch_verified has checked their
 * signature.
 */
#include "framework/updater_service.hpp"

#include "core/atomic_file.hpp"
#include "core/unique_fd.hpp"
#include "framework/app_core.hpp"
#include "framework/call_router.hpp"
#include "framework/command.hpp"
#include "framework/minisign.hpp"
#include "framework/plugin_call.hpp"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace vv::fw {
namespace {

namespace stdfs = std::filesystem;

// Progress messages carry at least this much, so a large package does not flood the page.
constexpr std::size_t kProgressStep = std::size_t{64} * 1024;
// Every check makes a handle; the oldest idle ones go beyond this many.
constexpr std::size_t kKeptHandles = 8;

bool is_secret_header(std::string name) {
    for (auto& c : name) {
        // The cast to unsigned char is needed because tolower is undefined for negative values
        // other than EOF, which a plain char above 127 may be.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name == "authorization" || name == "cookie" || name == "proxy-authorization";
}

// Accepts an array of two-element arrays or an object, and gives an empty list when the argument
// is absent. One bad pair refuses the whole call.
Result<HttpHeaders> read_headers(const PluginArgs& args) {
    HttpHeaders headers;
    const json* given = args.find("headers");
    if (!given) {
        return headers;
    }
    auto add = [&](const json& name, const json& value) -> Status {
        if (!name.is_string() || !value.is_string()) {
            return args.invalid("headers", "expected pairs of text");
        }
        if (!is_valid_header(name.get<std::string>(), value.get<std::string>())) {
            return args.invalid("headers", "a header name or value is not valid");
        }
        // The feed never gets the session's credentials, whatever the page passes.
        if (!is_secret_header(name.get<std::string>())) {
            // A credential header is dropped silently, not refused, so the call goes on without
            // it. It has passed the validity check by then, so a malformed one still fails the
            // call.
            headers.emplace_back(name.get<std::string>(), value.get<std::string>());
        }
        return ok();
    };
    if (given->is_array()) {
        for (const auto& pair : *given) {
            if (!pair.is_array() || pair.size() != 2) {
                return args.invalid("headers", "expected pairs of text");
            }
            if (auto added = add(pair[0], pair[1]); !added) {
                return std::move(added).take_error();
            }
        }
    } else if (given->is_object()) {
        for (const auto& [name, value] : given->items()) {
            // Object keys arrive as plain strings; wrapping them as json lets both forms go
            // through the same checks.
            if (auto added = add(json(name), value); !added) {
                return std::move(added).take_error();
            }
        }
    } else {
        return args.invalid("headers", "expected pairs of text");
    }
    return headers;
}

Result<std::optional<std::chrono::milliseconds>> read_timeout(const PluginArgs& args) {
    const json* given = args.find("timeout");
    if (!given) {
        return std::optional<std::chrono::milliseconds>();
    }
    // The upper limit is 24 hours, 86,400,000 ms, and is itself accepted. It also keeps the
    // conversion to a 64-bit integer below within range.
    if (!given->is_number() || given->get<double>() <= 0 || given->get<double>() > 24.0 * 3600 * 1000) {
        return args.invalid("timeout", "expected a positive number of milliseconds");
    }
    return std::optional<std::chrono::milliseconds>(std::chrono::milliseconds(given->get<std::int64_t>()));
}

Result<std::uint64_t> read_rid(const PluginArgs& args) {
    const json* rid = args.find("rid");
    // Takes a non-negative integer whether the JSON value holds it as signed or unsigned. A
    // negative number, a fraction, text or a missing id gets the same error.
    if (rid && (rid->is_number_unsigned() || (rid->is_number_integer() && rid->get<std::int64_t>() >= 0))) {
        return rid->get<std::uint64_t>();
    }
    return args.invalid("rid", "expected the id of a found update");
}

// Sends coalesced progress to the page's channel.
class ProgressReporter {
public:
    explicit ProgressReporter(const std::optional<Channel>& channel) : m_channel(channel) {}

    void started(std::optional<std::uint64_t> length) {
        send({{"event", "Started"}, {"data", {{"contentLength", length ? json(*length) : json(nullptr)}}}});
    }
    // Adds up chunk sizes until they reach 65536 bytes, then sends the sum: with chunks of 16384
    // bytes, every fourth one causes a message. The number sent is the amount since the last
    // message, not a running total.
    void chunk(std::size_t length) {
        m_pending += length;
        if (m_pending >= kProgressStep) {
            flush();
        }
    }
    void finished() {
        // Sends the remainder below the step first, so the Progress amounts add up to all the
        // bytes counted before Finished goes out.
        flush();
        send({{"event", "Finished"}});
    }

private:
    void flush() {
        if (m_pending > 0) {
            send({{"event", "Progress"}, {"data", {{"chunkLength", m_pending}}}});
            m_pending = 0;
        }
    }
    void send(const json& message) {
        // Without a channel the progress is dropped, and a failed send is ignored, so reporting
        // cannot stop a download.
        if (m_channel) {
            (void)m_channel->send(message);
        }
    }

    std::optional<Channel> m_channel;
    std::size_t m_pending = 0;
};

} // namespace

// Missing or wrongly typed settings are skipped here without an error; run_check is what reports
// an empty endpoint list. The order of the endpoints is kept, since it is the order in which they
// are tried.
UpdaterSettings updater_settings(const AppContext& context) {
    UpdaterSettings settings;
    auto updater = context.plugins.find("updater");
    if (updater == context.plugins.end() || !updater->is_object()) {
        return settings;
    }
    if (auto endpoints = updater->find("endpoints"); endpoints != updater->end() && endpoints->is_array()) {
        for (const auto& endpoint : *endpoints) {
            if (endpoint.is_string()) {
                settings.endpoints.push_back(endpoint.get<std::string>());
            }
        }
    }
    if (auto pubkey = updater->find("pubkey"); pubkey != updater->end() && pubkey->is_string()) {
        settings.pubkey = pubkey->get<std::string>();
    }
    return settings;
}

Status verify_update(const std::vector<std::uint8_t>& package, const std::string& signature_base64,
                     const std::string& pubkey_base64) {
    auto key = decode_minisign_public_key(pubkey_base64);
    if (!key) {
        return std::move(key).take_error();
    }
    // The Base64 layer wraps the signature file as a whole, so it has to come off before the
    // file's content can go to the minisign check.
    auto signature = decode_base64(signature_base64);
    if (!signature) {
        return error("the update signature is not valid Base64");
    }
    return verify_minisign(
        package, std::string_view(reinterpret_cast<const char*>(signature->data()), signature->size()), *key);
}

// Does no signature check of its own, so callers must pass bytes that verify_update has accepted.
// The path needs a directory part: a bare "app" has an empty parent path, which cannot be opened.
Status install_update(const std::vector<std::uint8_t>& package, const stdfs::path& executable) {
    if (executable.empty() || !executable.has_filename()) {
        return error("the program's executable is unknown");
    }
    struct stat current {};
    if (::stat(executable.c_str(), &current) != 0 || !S_ISREG(current.st_mode)) {
        return error("the program's executable is gone: " + executable.string());
    }
    const UniqueFd dir(::open(executable.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir) {
        return error("cannot install the update: " + std::string(std::strerror(errno)));
    }
    auto replaced = replace_file_at(dir.get(), executable.filename().string(), package, 0755);
    if (!replaced) {
        return error("cannot install the update: " + replaced.error());
    }
    return ok();
}

UpdaterService::UpdaterService(HttpGet get) : m_get(std::move(get)) {
#ifdef VADIVARI_TEST_BUILD
    // This flag goes into the feed and package requests and into the check of the package URL, so
    // clearing it relaxes all three together.
    m_https_only = false;
#endif
}

Status UpdaterService::setup(const AppHandle& app, PluginCommands& commands) {
    // The settings are read once, before any command is registered; the handlers then use this
    // copy without a lock.
    m_settings = updater_settings(app.context());
    const std::pair<const char*, PluginHandler> handlers[] = {
        {"plugin:updater|check",
         [this](CommandRequest& r) {
             check(r);
         }},
        {"plugin:updater|download",
         [this](CommandRequest& r) {
             download(r, false);
         }},
        {"plugin:updater|install",
         [this](CommandRequest& r) {
             install(r);
         }},
        {"plugin:updater|download_and_install",
         [this](CommandRequest& r) {
             download(r, true);
         }},
    };
    for (const auto& [name, handler] : handlers) {
        // The first name that cannot be added ends the setup; names added before it are not taken
        // back here.
        if (auto added = commands.add(name, handler); !added) {
            return added;
        }
    }
    return ok();
}

// Tries the endpoints in order. A failed request or a status outside 200 to 299 moves on to the
// next one, while a 204, a bad manifest or a version that is not newer ends the search at once. A
// null result means there is nothing to offer.
Result<json> UpdaterService::run_check(const AppHandle& app, const HttpHeaders& headers,
                                       std::optional<std::chrono::milliseconds> timeout) {
    if (m_settings.endpoints.empty()) {
        return error("no update feed is configured");
    }
    auto current = parse_update_version(app.context().version_text);
    if (!current) {
        return std::move(current).take_error();
    }
    std::string last_failure;
    for (const auto& endpoint : m_settings.endpoints) {
        HttpRequest request{endpoint, headers, timeout, m_https_only, kMaxManifestBytes};
        auto answer = m_get(request, {});
        if (!answer) {
            last_failure = answer.error();
            continue;
        }
        if (answer->status == 204) {
            return json(nullptr);
        }
        if (answer->status < 200 || answer->status >= 300) {
            last_failure = "the update feed answered HTTP " + std::to_string(answer->status);
            continue;
        }
        const std::string_view body(reinterpret_cast<const char*>(answer->body.data()), answer->body.size());
        auto manifest = parse_update_manifest(body);
        if (!manifest) {
            return std::move(manifest).take_error();
        }
        // Build metadata does not count: with 1.2.3+a running, a feed offering 1.2.3+b gives null.
        // A running 0.6.0-beta.2 is offered 0.6.0.
        if (!(manifest->version > *current)) {
            return json(nullptr);
        }
        const auto platform = manifest->platforms.find(update_platform_key());
        if (platform == manifest->platforms.end()) {
            return error("the update feed offers no package for " + update_platform_key());
        }
        // The URL is checked before a handle exists, so a package address that is not allowed
        // never gets an id.
        if (auto allowed = check_fetch_url(platform->second.url, m_https_only); !allowed) {
            return std::move(allowed).take_error();
        }
        std::uint64_t rid = 0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            rid = m_next_rid++;
            m_found[rid] = Found{manifest->version.text, platform->second, headers, false, std::nullopt};
            // Ids only grow, so the map runs from oldest to newest and the oldest idle handle goes
            // first. Busy ones are passed over because a running task will look them up again. A
            // dropped handle takes its verified bytes along, and later calls with its id are
            // refused.
            for (auto it = m_found.begin(); m_found.size() > kKeptHandles && it != m_found.end();) {
                it = it->second.busy ? std::next(it) : m_found.erase(it);
            }
        }
        json answer_json = {{"rid", rid},
                            {"currentVersion", app.context().version_text},
                            {"version", manifest->version.text},
                            {"rawJson", json::parse(body, nullptr, false)}};
        if (manifest->notes) {
            answer_json["body"] = *manifest->notes;
        }
        if (manifest->pub_date) {
            answer_json["date"] = *manifest->pub_date;
        }
        return answer_json;
    }
    // Reached only when every endpoint failed. The list is not empty, so last_failure holds the
    // reason from the last one tried.
    return error(last_failure);
}

void UpdaterService::check(CommandRequest& request) {
    PluginArgs args(request);
    auto headers = read_headers(args);
    if (!headers) {
        request.responder.reject(headers.error());
        return;
    }
    auto timeout = read_timeout(args);
    if (!timeout) {
        request.responder.reject(timeout.error());
        return;
    }
    // The responder leaves the request here, so any rejection through the request has to come
    // before this line. From here on the task answers through the shared pointer.
    auto responder = std::make_shared<Responder>(std::move(request.responder));
    request.app.pool().spawn(
        [this, app = request.app, responder, headers = std::move(*headers), timeout = *timeout] {
            auto answer = run_check(app, headers, timeout);
            answer ? responder->resolve(*answer) : responder->reject(answer.error());
        });
}

Result<std::vector<std::uint8_t>>
UpdaterService::fetch_verified(const Found& found, const std::optional<Channel>& channel) const {
    ProgressReporter progress(channel);
    HttpProgress hooks;
    // The hooks refer to the local reporter, so they are valid only until this function returns.
    hooks.started = [&](std::optional<std::uint64_t> length) {
        progress.started(length);
    };
    hooks.chunk = [&](std::size_t length) {
        progress.chunk(length);
    };
    // The headers given to the check are sent with the download too, but its timeout is not
    // carried over.
    HttpRequest request{found.package.url, found.headers, std::nullopt, m_https_only, kMaxPackageBytes};
    auto answer = m_get(request, hooks);
    if (!answer) {
        return std::move(answer).take_error();
    }
    if (answer->status < 200 || answer->status >= 300) {
        return error("the update download answered HTTP " + std::to_string(answer->status));
    }
    // Finished means only that the transfer has ended. The signature is checked afterwards, so the
    // command can still be rejected after the page has seen this event.
    progress.finished();
    if (auto verified = verify_update(answer->body, found.package.signature, m_settings.pubkey); !verified) {
        return std::move(verified).take_error();
    }
    return std::move(answer->body);
}

void UpdaterService::download(CommandRequest& request, bool then_install) {
    PluginArgs args(request);
    auto rid = read_rid(args);
    if (!rid) {
        request.responder.reject(rid.error());
        return;
    }
    std::optional<Channel> channel;
    if (const json* on_event = args.find("onEvent")) {
        channel = Channel::from_argument(request, *on_event);
        if (!channel) {
            request.responder.reject(args.invalid("onEvent", "expected a channel").message);
            return;
        }
    }
    Found found;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_found.find(*rid);
        if (it == m_found.end()) {
            request.responder.reject("no update is known by that id");
            return;
        }
        if (it->second.busy) {
            request.responder.reject("this update is already being downloaded");
            return;
        }
        // Looking up the handle and marking it busy happen under one lock, so two calls with the
        // same id cannot both start. The task gets its own copy and needs no lock during the
        // transfer.
        it->second.busy = true;
        found = it->second;
    }
    auto responder = std::make_shared<Responder>(std::move(request.responder));
    request.app.pool().spawn(
        [this, app = request.app, responder, rid = *rid, found = std::move(found), channel, then_install] {
            auto bytes = fetch_verified(found, channel);
            Status done = bytes ? ok() : Status(error(bytes.error()));
            if (done && then_install) {
                done = install_update(*bytes, app.core().executable);
            }
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                auto it = m_found.find(rid);
                if (it != m_found.end()) {
                    // Clearing the flag on failure as well lets the page try again with the same
                    // id. A finished installation removes the handle; a plain download leaves its
                    // verified bytes there for a later install call.
                    it->second.busy = false;
                    if (done && then_install) {
                        m_found.erase(it);
                    } else if (done) {
                        it->second.verified = std::move(*bytes);
                    }
                }
            }
            // The answer goes out after the handle is updated and the lock released, so a page
            // that calls install as soon as the download resolves finds the bytes in place.
            done ? responder->resolve(json(nullptr)) : responder->reject(done.error());
        });
}

void UpdaterService::install(CommandRequest& request) {
    PluginArgs args(request);
    auto rid = read_rid(args);
    if (!rid) {
        request.responder.reject(rid.error());
        return;
    }
    std::vector<std::uint8_t> bytes;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_found.find(*rid);
        if (it == m_found.end()) {
            request.responder.reject("no update is known by that id");
            return;
        }
        if (it->second.busy || !it->second.verified) {
            request.responder.reject("this update has not been downloaded");
            return;
        }
        it->second.busy = true;
        // The bytes are moved out, not copied, as a package may be up to 512 MiB. A moved-from
        // optional still counts as filled, hence the reset.
        bytes = std::move(*it->second.verified);
        it->second.verified.reset();
    }
    auto responder = std::make_shared<Responder>(std::move(request.responder));
    request.app.pool().spawn(
        [this, app = request.app, responder, rid = *rid, bytes = std::move(bytes)]() mutable {
            auto done = install_update(bytes, app.core().executable);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                auto it = m_found.find(rid);
                if (it != m_found.end()) {
                    it->second.busy = false;
                    if (done) {
                        m_found.erase(it);
                    } else {
                        // Putting the bytes back lets a failed installation be repeated without a
                        // new download.
                        it->second.verified = std::move(bytes);
                    }
                }
            }
            done ? responder->resolve(json(nullptr)) : responder->reject(done.error());
        });
}

} // namespace vv::fw
