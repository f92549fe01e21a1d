/*
 * Keeps one secret in the Secret Service through libsecret's blocking calls. The three operations
 * use the same schema and the same two attributes, so what one stores the others find. Each call's
 * error goes straight into an owning pointer, and its presence marks the failure.
 */
#include "token/system_token_store.hpp"

#include "core/app_data.hpp"

#include <libsecret/secret.h>
#include <memory>

namespace vv::token {
namespace {

constexpr const char* kUserName = "device-token";
constexpr const char* kLabel = "VadiVari (device-token)";

// The schema is static, so its address stays valid for every call. With SECRET_SCHEMA_NONE the
// schema name is matched too, so changing it or an attribute would hide entries already stored.
const SecretSchema* token_schema() {
    static const SecretSchema schema = {
        kAppIdentifier,
        SECRET_SCHEMA_NONE,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"username", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    return &schema;
}

struct ErrorFree {
    void operator()(GError* e) const { g_error_free(e); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;

// Wipes the secret's memory before freeing it.
struct PasswordFree {
    void operator()(gchar* p) const { secret_password_free(p); }
};
using PasswordPtr = std::unique_ptr<gchar, PasswordFree>;

Error store_error(const ErrorPtr& e) {
    // The error can be null here, because set also fails when the call returns FALSE without one;
    // a missing or empty message gets the fixed text as well.
    return error(e && e->message && *e->message ? e->message : "Secret Service error");
}

} // namespace

Result<std::optional<std::string>> SystemTokenStore::get() {
    GError* raw = nullptr;
    PasswordPtr secret(secret_password_lookup_sync(token_schema(), nullptr, &raw, "service", kAppIdentifier,
                                                   "username", kUserName, nullptr));
    ErrorPtr failure(raw);
    if (failure) {
        return store_error(failure);
    }
    // Null without an error means there is no entry, which is a success with an empty optional.
    if (!secret) {
        return std::optional<std::string>();
    }
    // Copied out before the owning pointer wipes and frees the library's buffer.
    return std::optional<std::string>(std::string(secret.get()));
}

Status SystemTokenStore::set(std::string_view secret) {
    // The view may lack a closing zero byte, which the C call needs. Text after an embedded zero
    // byte would not be stored.
    const std::string text(secret);
    GError* raw = nullptr;
    // Storing under the same attributes replaces the existing entry, so repeated saves do not pile
    // up.
    const gboolean stored =
        secret_password_store_sync(token_schema(), SECRET_COLLECTION_DEFAULT, kLabel, text.c_str(), nullptr,
                                   &raw, "service", kAppIdentifier, "username", kUserName, nullptr);
    ErrorPtr failure(raw);
    if (failure || !stored) {
        return store_error(failure);
    }
    return ok();
}

Status SystemTokenStore::remove() {
    GError* raw = nullptr;
    // FALSE without an error means nothing matched: the entry is gone either way.
    secret_password_clear_sync(token_schema(), nullptr, &raw, "service", kAppIdentifier, "username",
                               kUserName, nullptr);
    ErrorPtr failure(raw);
    if (failure) {
        return store_error(failure);
    }
    return ok();
}

} // namespace vv::token
