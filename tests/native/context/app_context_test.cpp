// The application context generated from config/ for the fixture build (an https service on port 8443).
#include "context/app_context.hpp"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <set>
#include <string>

namespace {

// Builds the application context once for the suite and checks what it carries, from identity and
// window settings to content policies, plugin settings, the icon and the capability table. The
// tests share that one object and reach it through a const reference, so none of them can change
// what another reads. Most expected values are written out as literals, so a change to the
// configuration has to be repeated here.
class AppContextTest : public ::testing::Test {
protected:
    // GoogleTest runs this once before the first test of the suite, not before each test, so the
    // context is built a single time.
    static void SetUpTestSuite() {
        s_context = new vv::AppContext(vv::build_app_context(vv::embedded_assets()));
    }
    static void TearDownTestSuite() {
        delete s_context;
        s_context = nullptr;
    }
    // Valid only between SetUpTestSuite and TearDownTestSuite, because the pointer is null outside
    // that span.
    const vv::AppContext& context() const { return *s_context; }

private:
    static inline vv::AppContext* s_context = nullptr;
};

TEST_F(AppContextTest, IdentityAndPackageInformation) {
    EXPECT_EQ(context().product_name, "VadiVari");
    EXPECT_EQ(context().version_text, "0.5.8");
    // The parsed form must agree with the text: "0.5.8" gives {0, 5, 8}. The outer parentheses
    // keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(context().version, (vv::SemVer{0, 5, 8}));
    EXPECT_EQ(context().version_text, VV_PROJECT_VERSION);
    EXPECT_EQ(context().identifier, "ai.kelvadore.chat");
    EXPECT_EQ(context().package.name, "VadiVari");
    EXPECT_EQ(context().package.version, "0.5.8");
    EXPECT_TRUE(context().package.authors.empty());
    EXPECT_EQ(context().package.description, "VadiVari — app desktop");
    EXPECT_EQ(context().package.package_name, "vadivari");
}

TEST_F(AppContextTest, TheWebInterfaceCarriesTheSameVersion) {
    // If the file can't be opened, source stays empty and the search below fails, so a wrong path
    // doesn't pass unnoticed.
    std::ifstream in(VV_WEB_VERSION_FILE);
    const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The match is on the exact spelling appVersion = "0.5.8", spaces and quotes included, so
    // reformatting that line in the web source breaks this test.
    EXPECT_NE(source.find("appVersion = \"" + context().version_text + "\""), std::string::npos) << source;
}

TEST_F(AppContextTest, TheOneWindowIsTheFramelessMainWindow) {
    // Must stop the test on a mismatch, since element 0 is read next without a bounds check.
    ASSERT_EQ(context().windows.size(), 1u);
    const auto& w = context().windows[0];
    EXPECT_EQ(w.label, "main");
    EXPECT_TRUE(w.create);
    EXPECT_EQ(w.url, "index.html");
    EXPECT_EQ(w.title, "VadiVari");
    EXPECT_EQ(std::pair(w.width, w.height), std::pair(1100, 760));
    EXPECT_EQ(std::pair(w.min_width, w.min_height), std::pair(720, 480));
    EXPECT_FALSE(w.max_width || w.max_height || w.x || w.y);
    EXPECT_FALSE(w.center);
    EXPECT_FALSE(w.decorations);
    EXPECT_TRUE(w.shadow);
    EXPECT_FALSE(w.drag_drop_enabled);
    EXPECT_TRUE(w.resizable && w.maximizable && w.minimizable && w.closable && w.visible && w.focus &&
                w.focusable);
    EXPECT_FALSE(w.fullscreen || w.maximized || w.transparent || w.always_on_top || w.always_on_bottom ||
                 w.skip_taskbar || w.content_protected || w.visible_on_all_workspaces);
    EXPECT_FALSE(w.theme);
    EXPECT_FALSE(w.incognito);
    EXPECT_TRUE(w.javascript_enabled);
    EXPECT_FALSE(w.zoom_hotkeys_enabled);
    EXPECT_FALSE(w.use_https_scheme);
    EXPECT_FALSE(w.devtools);
    EXPECT_FALSE(w.browser_extensions_enabled);
    EXPECT_TRUE(w.general_autofill_enabled);
    // The keys without meaning here are carried as configured: unset ones as null.
    EXPECT_EQ(w.other_settings.size(), 22u);
    // at() throws for an absent key, so this shows that the key is present and holds null, not
    // that it was left out.
    EXPECT_TRUE(w.other_settings.at("userAgent").is_null());
    EXPECT_EQ(w.other_settings.at("titleBarStyle"), "visible");
    EXPECT_EQ(w.other_settings.at("allowLinkPreview"), true);
}

TEST_F(AppContextTest, ThePolicyNamesTheServiceHostWithoutItsPort) {
    EXPECT_EQ(context().service_url, "https://service.example.test:8443");
    EXPECT_EQ(context().service_origin, "https://service.example.test");
    // Compared as a whole string, so the order of directives and sources matters. The service host
    // appears under connect-src, img-src and media-src only, which leaves script-src without it.
    EXPECT_EQ(
        context().csp,
        "default-src 'self'; connect-src 'self' https://service.example.test; img-src 'self' data: blob: "
        "https://service.example.test; media-src 'self' blob: data: https://service.example.test; style-src "
        "'self' 'unsafe-inline'; script-src 'self' 'wasm-unsafe-eval' blob:; worker-src 'self' blob:; "
        "font-src "
        "'self' data:; frame-src 'self' blob:");
    EXPECT_EQ(context().dev_csp,
              "default-src 'self'; connect-src 'self' http://localhost:3100 ws://localhost:3100 "
              "https://service.example.test; img-src 'self' data: blob: http://localhost:3100 "
              "https://service.example.test; media-src 'self' blob: data: http://localhost:3100 "
              "https://service.example.test; style-src 'self' 'unsafe-inline'; script-src 'self' "
              "'wasm-unsafe-eval' "
              "blob:; worker-src 'self' blob:; font-src 'self' data:; frame-src 'self' blob:");
    EXPECT_EQ(context().dev_url, "http://localhost:5180/");
    EXPECT_EQ(context().app_origin, "vadivari://localhost");
}

TEST_F(AppContextTest, ServiceSettingsCarryTheSchemeTheFeedAndTheKey) {
    // The raw string is closed around VV_FIXTURE_PUBKEY so that the compiler joins the pieces into
    // one literal. The macro must therefore expand to a string literal whose text needs no JSON
    // escaping. ordered_json also compares the order of keys, so they have to be written in the
    // order the context holds them.
    const auto expected = vv::ordered_json::parse(R"({
        "deep-link": {"desktop": {"schemes": ["kelvadore"]}},
        "updater": {"endpoints": ["https://service.example.test:8443/descargas/desktop/latest.json"],
                    "pubkey": ")" VV_FIXTURE_PUBKEY R"(", "windows": {"installMode": "passive"}}})");
    EXPECT_EQ(context().plugins, expected);
    // The expected value above is built from the same macro, so the length is checked against a
    // separate number.
    EXPECT_EQ(context().plugins.at("updater").at("pubkey").get<std::string>().size(), 152u);
}

TEST_F(AppContextTest, BundleIconsAndTheWindowIcon) {
    EXPECT_EQ(context().frontend_dist, "../dist");
    EXPECT_EQ(context().bundle_icons,
              (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                        "icons/icon.icns", "icons/icon.ico"}));
    const auto& icon = context().window_icon;
    // 32 x 32 pixels at 4 bytes each make 4096. The test must stop here if the size differs,
    // because the pixel lookup below doesn't check its index.
    ASSERT_EQ(icon.rgba.size(), 4096u);
    EXPECT_EQ(std::pair(icon.width, icon.height), std::pair(32u, 32u));
    // Pixels are stored row by row, and byte 3 of each is its alpha. For x = 2 and y = 16 the
    // pixel starts at (16 * 32 + 2) * 4 = 2056, so its alpha is byte 2059.
    auto pixel = [&](unsigned x, unsigned y) {
        return &icon.rgba[(y * 32 + x) * 4];
    };
    EXPECT_EQ(pixel(0, 0)[3], 0) << "the rounded corner is transparent";
    EXPECT_EQ(pixel(2, 16)[3], 255) << "the edge of the square is opaque";
}

TEST_F(AppContextTest, TheCapabilityTableGrantsExactlyTheMainWindowsCommands) {
    const auto& rows = context().capabilities.rows;
    ASSERT_EQ(rows.size(), 111u);
    // Equal neighbours still count as sorted, so uniqueness needs the separate check with the set
    // below.
    EXPECT_TRUE(
        std::is_sorted(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.key < b.key; }));
    std::map<std::string, int> per_group;
    std::set<std::string> keys;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_TRUE(keys.insert(row.key).second) << "one row per key";
        EXPECT_EQ(row.windows, std::vector<std::string>{"main"});
        EXPECT_TRUE(row.webviews.empty());
        EXPECT_TRUE(row.local_only);
        ASSERT_TRUE(row.key.starts_with("plugin:"));
        // Takes the part between "plugin:", which is 7 characters long, and the bar. In
        // "plugin:fs|write_file" the bar is at 9, so 2 characters are taken, giving "fs".
        const auto group = row.key.substr(7, row.key.find('|') - 7);
        ++per_group[group];
        // Only the fs rows refer to a scope, and all of them to "1", whose paths are checked at
        // the end of this test.
        EXPECT_EQ(row.scope.has_value(), group == "fs");
        if (row.scope) {
            EXPECT_EQ(*row.scope, "1");
        }
    }
    // The fifteen counts add up to the 111 rows asserted above, so a new permission changes both
    // its group and the total.
    EXPECT_EQ(per_group, (std::map<std::string, int>{{"app", 9},
                                                     {"deep-link", 1},
                                                     {"dialog", 3},
                                                     {"event", 4},
                                                     {"fs", 3},
                                                     {"image", 5},
                                                     {"menu", 22},
                                                     {"opener", 2},
                                                     {"path", 8},
                                                     {"process", 1},
                                                     {"resources", 1},
                                                     {"tray", 12},
                                                     {"updater", 4},
                                                     {"webview", 4},
                                                     {"window", 32}}));
    // The counts alone would miss one command swapped for another in the same group, so names are
    // sampled here and in the refused list below.
    for (const char* granted :
         {"plugin:window|toggle_maximize", "plugin:window|minimize", "plugin:window|close",
          "plugin:window|start_dragging", "plugin:process|restart", "plugin:fs|write_file",
          "plugin:app|set_app_theme", "plugin:deep-link|get_current", "plugin:opener|open_url"}) {
        EXPECT_TRUE(keys.contains(granted)) << granted;
    }
    // These sit close to granted commands: toggle_maximize is in the table but maximize is not,
    // and fs may write a file but not read one through read_file.
    for (const char* refused : {"plugin:window|maximize", "plugin:window|show", "plugin:window|set_focus",
                                "plugin:process|exit", "plugin:fs|read_file", "plugin:fs|write_text_file"}) {
        EXPECT_FALSE(keys.contains(refused)) << refused;
    }
    const auto& scopes = context().capabilities.scopes;
    ASSERT_EQ(scopes.size(), 1u);
    EXPECT_EQ(scopes.at("1").allow, vv::json::parse(R"([{"path": "$DOWNLOAD/**"}])"));
    EXPECT_TRUE(scopes.at("1").deny.empty());
    // Keyed by plugin name and not by scope number: the opener rows carry no scope of their own,
    // and their url patterns are found here.
    const auto& services = context().capabilities.service_scopes;
    ASSERT_EQ(services.size(), 1u);
    EXPECT_EQ(services.at("opener").allow,
              vv::json::parse(
                  R"([{"url": "mailto:*"}, {"url": "tel:*"}, {"url": "http://*"}, {"url": "https://*"}])"));
}

} // namespace
