// The web contexts the program makes, read back through WebKit: the memory limits the main window's context
// is handed (a context gives no way to read them back), and the cache model it leaves to the task windows.
#include "framework/host_gtk.hpp"

#include <gtest/gtest.h>

namespace vv::fw {
namespace {

TEST(WebMemoryLimits, WebKitTakesEveryValueAndNeverKillsTheProcess) {
    // WebKit refuses a threshold that would pass the other one in place and keeps its default (0.33, 0.5).
    const WebMemoryLimits cases[] = {
        kAppWebMemory,
        {128, 1.0, 0.1, 0.2},
        {1024, 30.0, 0.6, 0.9},
    };
    for (const auto& limits : cases) {
        SCOPED_TRACE(::testing::Message()
                     << limits.limit_mib << " MiB, " << limits.conservative << " / " << limits.strict);
        const auto settings = memory_pressure_settings(limits);
        EXPECT_EQ(webkit_memory_pressure_settings_get_memory_limit(settings.get()), limits.limit_mib);
        EXPECT_EQ(webkit_memory_pressure_settings_get_poll_interval(settings.get()), limits.poll_seconds);
        EXPECT_EQ(webkit_memory_pressure_settings_get_conservative_threshold(settings.get()),
                  limits.conservative);
        EXPECT_EQ(webkit_memory_pressure_settings_get_strict_threshold(settings.get()), limits.strict);
        EXPECT_EQ(webkit_memory_pressure_settings_get_kill_threshold(settings.get()), 0.0);
    }
}

TEST(AppWebContext, LeavesTheCacheModelThatEveryContextOfTheProcessShares) {
    // WebKit keeps one cache model for all contexts: the main window's choice would be the task windows' too.
    auto manager = GObjectPtr<WebKitWebsiteDataManager>::adopt(webkit_website_data_manager_new_ephemeral());
    const auto app = make_app_web_context(manager.get());
    // Made as the task windows' is.
    const auto task = GObjectPtr<WebKitWebContext>::adopt(webkit_web_context_new_ephemeral());
    EXPECT_EQ(webkit_web_context_get_website_data_manager(app.get()), manager.get());
    EXPECT_EQ(webkit_web_context_get_cache_model(app.get()), WEBKIT_CACHE_MODEL_WEB_BROWSER);
    EXPECT_EQ(webkit_web_context_get_cache_model(task.get()), WEBKIT_CACHE_MODEL_WEB_BROWSER);
}

} // namespace
} // namespace vv::fw
