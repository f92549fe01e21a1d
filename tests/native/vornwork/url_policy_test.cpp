/*
 * Checks the address and action policy with tables of inputs and exact answers. check_url turns an
 * address into its origin or a refusal text, and parse_url shows how the same address is
 * serialised for loading. The other checks build on origins: a site list is reduced to them, an
 * address is compared with that list, and a click or a step back is judged by them. Refusals are
 * compared by their text, so the tables also fix which reason wins.
 */
#include "vornwork/policy.hpp"
#include "vornwork/url.hpp"

#include <gtest/gtest.h>
#include <string>

namespace vv::vornwork {
namespace {

// Short name for the refusal of anything that is not public HTTPS. A row that expects kPublic is
// therefore refused, not accepted.
constexpr const char* kPublic = kNotPublicHttpsText;

// The input is a std::string because one row contains a null byte. That row gives its length, 22,
// since a plain literal would end at the null.
struct UrlCase {
    std::string input;
    std::string expected; // the origin, or the refusal
};

class CheckUrl : public testing::TestWithParam<UrlCase> {};

// Success and refusal share one expected column: the origin if there is one, otherwise the error
// text.
TEST_P(CheckUrl, AnswersTheOriginOrTheRefusal) {
    const auto& c = GetParam();
    auto answer = check_url(c.input);
    EXPECT_EQ(answer ? *answer : answer.error(), c.expected) << c.input;
}

INSTANTIATE_TEST_SUITE_P(
    Policy, CheckUrl,
    testing::Values(
        // Allowed, in their canonical origin.
        UrlCase{"https://loja.example/p?x=1#f", "https://loja.example"},
        UrlCase{"HTTPS://LOJA.Example:443/", "https://loja.example"},
        UrlCase{"  \t https://lo\nja.exam\rple/  ", "https://loja.example"},
        UrlCase{"https:loja.example", "https://loja.example"},
        UrlCase{"https:\\\\loja.example\\a", "https://loja.example"},
        UrlCase{"https://loja.example./", "https://loja.example."},
        UrlCase{"https://loja.example:0443", "https://loja.example"},
        UrlCase{"https://b%C3%BCcher.example/", "https://xn--bcher-kva.example"},
        UrlCase{"https://bücher.example/", "https://xn--bcher-kva.example"},
        UrlCase{"https://xn--80ak6aa92e.com/",
                "https://xn--80ak6aa92e.com"}, // a Cyrillic look-alike stays Punycode
        UrlCase{"https://аpple.com/", "https://xn--pple-43d.com"},
        UrlCase{"https://a.b%2Ec/", "https://a.b.c"},
        // Not an absolute URL.
        UrlCase{"", kInvalidUrlText}, UrlCase{"loja.example", kInvalidUrlText},
        UrlCase{"/caminho", kInvalidUrlText}, UrlCase{"https://", kInvalidUrlText},
        UrlCase{"https://loja.example:99999/", kInvalidUrlText},
        UrlCase{"https://loja.example:44a/", kInvalidUrlText},
        UrlCase{"https://a b.example/", kInvalidUrlText},
        UrlCase{"https://loja%2Fexample.com/", kInvalidUrlText},
        UrlCase{"https://lo%00ja.example/", kInvalidUrlText},
        UrlCase{std::string("https://lo\0ja.example/", 22), kInvalidUrlText},
        UrlCase{"https://user@/", kInvalidUrlText}, UrlCase{"https://[::1/", kInvalidUrlText},
        UrlCase{"https://999.1.1.1/", kInvalidUrlText}, UrlCase{"https://0x100000000/", kInvalidUrlText},
        UrlCase{"https://xn--a.example/", kInvalidUrlText},
        UrlCase{"https://a\xE2\x80\x8D"
                "b.example/",
                kInvalidUrlText},
        // No host.
        UrlCase{"mailto:ana@loja.example", kNoDomainText}, UrlCase{"javascript:alert(1)", kNoDomainText},
        UrlCase{"data:text/html,<p>x", kNoDomainText}, UrlCase{"file:///etc/passwd", kNoDomainText},
        UrlCase{"about:blank", kNoDomainText},
        // Not public HTTPS.
        UrlCase{"http://loja.example/", kPublic}, UrlCase{"file://servidor.example/x", kPublic},
        UrlCase{"wss://loja.example/", kPublic}, UrlCase{"foo://loja.example/", kPublic},
        UrlCase{"https://ana@loja.example/", kPublic}, UrlCase{"https://:segredo@loja.example/", kPublic},
        UrlCase{"https://loja.example@mau.example/", kPublic}, UrlCase{"https://loja.example:8443/", kPublic},
        UrlCase{"https://loja.example:80/", kPublic}, UrlCase{"https://localhost/", kPublic},
        UrlCase{"https://localhost./", kPublic}, UrlCase{"https://intranet/", kPublic},
        UrlCase{"https://app.localhost/", kPublic}, UrlCase{"https://impressora.local/", kPublic},
        UrlCase{"https://impressora.local./", kPublic}, UrlCase{"https://db.internal/", kPublic},
        UrlCase{"https://127.0.0.1/", kPublic}, UrlCase{"https://127.1/", kPublic},
        UrlCase{"https://0x7f.1/", kPublic}, UrlCase{"https://2130706433/", kPublic},
        UrlCase{"https://0177.0.0.1/", kPublic}, UrlCase{"https://0x7F000001/", kPublic},
        UrlCase{"https://127.0.0.1./", kPublic}, UrlCase{"https://1.2.3.4../", kPublic},
        UrlCase{"https://%31%32%37.0.0.1/", kPublic}, UrlCase{"https://１２７.０.０.１/", kPublic},
        UrlCase{"https://[::1]/", kPublic}, UrlCase{"https://[::ffff:127.0.0.1]/", kPublic},
        UrlCase{"https://[2001:db8::1]:443/", kPublic}));

// Sets no length limit: a single host label of 102,400 letters passes, although DNS allows 63. The
// path never shows in the answer, which is only the origin.
TEST(CheckUrl, AVeryLongAddressIsJudgedLikeAShortOne) {
    const std::string path(100 * 1024, 'a');
    EXPECT_EQ(*check_url("https://loja.example/" + path), "https://loja.example");
    const std::string host(100 * 1024, 'b');
    auto long_host = check_url("https://" + host + ".example/");
    EXPECT_EQ(*long_host, "https://" + host + ".example");
}

struct HrefCase {
    std::string input;
    std::string href;
};

class ParseUrl : public testing::TestWithParam<HrefCase> {};

// Stops at a failed parse, because the next line dereferences the result.
TEST_P(ParseUrl, SerialisesTheAddressThatIsLoaded) {
    auto url = parse_url(GetParam().input);
    ASSERT_TRUE(url) << GetParam().input;
    EXPECT_EQ(url->href(), GetParam().href);
}

INSTANTIATE_TEST_SUITE_P(
    Urls, ParseUrl,
    testing::Values(HrefCase{"https://Loja.Example", "https://loja.example/"},
                    HrefCase{"https://loja.example/a/./b/../c/%2e%2E/d", "https://loja.example/a/d"},
                    HrefCase{"https://loja.example/a b?c d#e f", "https://loja.example/a%20b?c%20d#e%20f"},
                    HrefCase{"https://loja.example/é?q='", "https://loja.example/%C3%A9?q=%27"},
                    HrefCase{"https://a:b@loja.example:8443/", "https://a:b@loja.example:8443/"},
                    HrefCase{"https://a@b@loja.example/", "https://a%40b@loja.example/"},
                    HrefCase{"https://[0:0:0:0:0:0:0:1]/", "https://[::1]/"},
                    HrefCase{"https://[1:0:0:2:0:0:0:3]/", "https://[1:0:0:2::3]/"},
                    HrefCase{"https://[::ffff:1.2.3.4]/", "https://[::ffff:102:304]/"},
                    HrefCase{"https://0x7f.1/", "https://127.0.0.1/"},
                    HrefCase{"https://0300.0250.1/", "https://192.168.0.1/"},
                    HrefCase{"mailto:Ana@Loja", "mailto:Ana@Loja"}));

// Paths are dropped, while order and duplicates stay. In the bad list both later entries are
// wrong, and the text belongs to the first of them.
TEST(CheckSites, AnswersOriginsInOrderOrTheFirstError) {
    auto sites = check_sites({"https://b.example/x", "https://A.example", "https://b.example/y"});
    ASSERT_TRUE(sites);
    EXPECT_EQ(*sites,
              (std::vector<std::string>{"https://b.example", "https://a.example", "https://b.example"}));
    EXPECT_TRUE(check_sites({}));
    auto bad = check_sites({"https://a.example", "a.example", "http://b.example"});
    EXPECT_EQ(bad.error(), kInvalidUrlText);
}

// The outer result says whether the address could be judged, the inner value whether its origin is
// listed. A trailing dot or www makes another origin and gives false; plain http gives an error
// instead.
TEST(OriginAllowed, ComparesByteForByteAndPassesErrorsOn) {
    const std::vector<std::string> sites{"https://loja.example"};
    EXPECT_TRUE(*origin_allowed(check_url("https://LOJA.example/a"), sites));
    EXPECT_FALSE(*origin_allowed(check_url("https://loja.example./a"), sites));
    EXPECT_FALSE(*origin_allowed(check_url("https://www.loja.example/"), sites));
    EXPECT_EQ(origin_allowed(check_url("http://loja.example/"), sites).error(), kPublic);
}

struct ActionCase {
    const char* name;
    json observation;
    json element;
    std::string action;
    std::string expected; // "" when it passes
};

class CheckAction : public testing::TestWithParam<ActionCase> {};

// Two sites are allowed, so a row can link to one that is not the first in the list.
TEST_P(CheckAction, JudgesOnlyClicks) {
    const auto& c = GetParam();
    auto answer =
        check_action(c.observation, c.element, {"https://loja.example", "https://outro.example"}, c.action);
    EXPECT_EQ(answer ? std::string() : answer.error(), c.expected) << c.name;
}

// Form indexes start at 0, so form 1 is the sensitive one.
const json kSensitiveForms = json::parse(R"([{"sensitive":false},{"sensitive":true}])");

// A payment page is refused before the form is looked at, as the row with both shows. Only the
// boolean true marks a payment page, and a form index that is fractional, negative or past the end
// selects no form, so those clicks pass. A link always needs a valid address, and without one it
// is refused as invalid. A button is judged by its address only if it has one, which covers forms
// that submit elsewhere.
INSTANTIATE_TEST_SUITE_P(
    Policy, CheckAction,
    testing::Values(
        ActionCase{"fill on a payment page", {{"payment", true}}, {{"tag", "input"}}, "fill", ""},
        ActionCase{"fill in a sensitive form", {{"forms", kSensitiveForms}}, {{"form", 1}}, "fill", ""},
        ActionCase{"click on a payment page",
                   {{"payment", true}, {"forms", kSensitiveForms}},
                   {{"form", 1}, {"tag", "a"}},
                   "click",
                   kPaymentPageText},
        ActionCase{"payment not exactly true", {{"payment", "true"}}, {{"tag", "button"}}, "click", ""},
        ActionCase{"click in a sensitive form",
                   {{"forms", kSensitiveForms}},
                   {{"form", 1}},
                   "click",
                   kSensitiveFormText},
        ActionCase{"form of another type", {{"forms", kSensitiveForms}}, {{"form", 1.5}}, "click", ""},
        ActionCase{"negative form", {{"forms", kSensitiveForms}}, {{"form", -1}}, "click", ""},
        ActionCase{"form beyond the list", {{"forms", kSensitiveForms}}, {{"form", 2}}, "click", ""},
        ActionCase{
            "forms not an array", {{"forms", {{"1", {{"sensitive", true}}}}}}, {{"form", 1}}, "click", ""},
        ActionCase{"link without address", json::object(), {{"tag", "a"}}, "click", kInvalidUrlText},
        ActionCase{"mailto link",
                   json::object(),
                   {{"tag", "a"}, {"href", "mailto:a@b.example"}},
                   "click",
                   kNoDomainText},
        ActionCase{
            "http link", json::object(), {{"tag", "a"}, {"href", "http://loja.example/"}}, "click", kPublic},
        ActionCase{"link to another site",
                   json::object(),
                   {{"tag", "a"}, {"href", "https://mau.example/"}},
                   "click",
                   kOutsideSitesText},
        ActionCase{"submit to another site",
                   json::object(),
                   {{"tag", "button"}, {"href", "https://mau.example/x"}},
                   "click",
                   kOutsideSitesText},
        ActionCase{"link to an allowed site",
                   json::object(),
                   {{"tag", "a"}, {"href", "https://outro.example/a"}},
                   "click",
                   ""},
        ActionCase{"button outside any form", json::object(), {{"tag", "button"}, {"href", ""}}, "click", ""},
        ActionCase{"element not an object", json::object(), json::array(), "click", ""}));

// Only the last two entries count: the third list begins on another site and still passes. With
// fewer than two there is nothing to compare. An entry that is not public HTTPS returns its own
// refusal and not the text about another site.
TEST(CheckBack, StaysWithinOneSite) {
    EXPECT_TRUE(check_back({}));
    EXPECT_TRUE(check_back({"https://a.example/1"}));
    EXPECT_TRUE(check_back({"https://b.example/", "https://a.example/1", "https://a.example/2"}));
    EXPECT_EQ(check_back({"https://a.example/1", "https://b.example/2"}).error(), kBackOtherSiteText);
    EXPECT_EQ(check_back({"http://a.example/1", "https://a.example/2"}).error(), kPublic);
}

} // namespace
} // namespace vv::vornwork
