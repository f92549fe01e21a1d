#include "vornwork/policy.hpp"

#include "vornwork/url.hpp"

#include <algorithm>

namespace vv::vornwork {
namespace {

bool ends_with(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// A bare host that any reader could take for an address: one that parses as IPv4 in one of its number forms,
// or any bracketed or colon form.
bool address_literal(std::string_view bare) {
    return ends_in_number(bare) || bare.find(':') != std::string_view::npos;
}

} // namespace

Result<std::string> check_url(std::string_view text) {
    auto url = parse_url(text);
    if (!url)
        return error(kInvalidUrlText);
    if (url->host_kind == HostKind::none || url->host_kind == HostKind::empty)
        return error(kNoDomainText);
    std::string_view bare = url->host;
    while (!bare.empty() && bare.back() == '.')
        bare.remove_suffix(1);
    const bool refused = url->scheme != "https" || !url->username.empty() || !url->password.empty() ||
                         bare.find('.') == std::string_view::npos || ends_with(bare, ".localhost") ||
                         ends_with(bare, ".local") || ends_with(bare, ".internal") ||
                         url->host_kind == HostKind::ipv4 || url->host_kind == HostKind::ipv6 ||
                         address_literal(bare) || bare.starts_with("[") || url->port.value_or(443) != 443;
    if (refused)
        return error(kNotPublicHttpsText);
    return "https://" + url->host;
}

Result<std::vector<std::string>> check_sites(const std::vector<std::string>& sites) {
    std::vector<std::string> origins;
    origins.reserve(sites.size());
    for (const auto& site : sites) {
        auto origin = check_url(site);
        if (!origin)
            return std::move(origin).take_error();
        origins.push_back(std::move(*origin));
    }
    return origins;
}

Result<bool> origin_allowed(const Result<std::string>& origin, const std::vector<std::string>& sites) {
    if (!origin)
        return error(origin.error());
    return std::find(sites.begin(), sites.end(), *origin) != sites.end();
}

Status check_action(const json& observation, const json& element, const std::vector<std::string>& sites,
                    std::string_view action) {
    if (action != "click")
        return ok();
    auto member = [](const json& object, const char* key) -> const json* {
        if (!object.is_object())
            return nullptr;
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    };
    auto is_true = [](const json* value) {
        return value && value->is_boolean() && value->get<bool>();
    };
    if (is_true(member(observation, "payment")))
        return error(kPaymentPageText);
    const json* form = member(element, "form");
    const json* forms = member(observation, "forms");
    if (form && forms && forms->is_array() && (form->is_number_unsigned() || form->is_number_integer())) {
        const auto n = form->get<std::int64_t>();
        if (n >= 0 && static_cast<std::size_t>(n) < forms->size() &&
            is_true(member((*forms)[static_cast<std::size_t>(n)], "sensitive")))
            return error(kSensitiveFormText);
    }
    const json* href = member(element, "href");
    const json* tag = member(element, "tag");
    const bool has_href = href && href->is_string() && !href->get_ref<const std::string&>().empty();
    const bool anchor = tag && tag->is_string() && tag->get_ref<const std::string&>() == "a";
    if (has_href || anchor) {
        auto allowed = origin_allowed(
            check_url(href && href->is_string() ? href->get_ref<const std::string&>() : ""), sites);
        if (!allowed)
            return std::move(allowed).take_error();
        if (!*allowed)
            return error(kOutsideSitesText);
    }
    return ok();
}

Status check_back(const std::vector<std::string>& history) {
    if (history.size() < 2)
        return ok();
    auto last = check_url(history[history.size() - 1]);
    if (!last)
        return std::move(last).take_error();
    auto before = check_url(history[history.size() - 2]);
    if (!before)
        return std::move(before).take_error();
    if (*last != *before)
        return error(kBackOtherSiteText);
    return ok();
}

} // namespace vv::vornwork
