/*
 * Assembles the application from the parts it is given and stays in its event loop until the
 * process exits. Services, states and hooks go onto the builder first. The context is then built
 * on its own thread, and the asset protocol is made from it before both are moved into the build.
 */
#include "lib/shell.hpp"

#include "code/code_state.hpp"
#include "framework/app_builder.hpp"
#include "framework/deep_link.hpp"
#include "framework/dialog_service.hpp"
#include "framework/fs_service.hpp"
#include "framework/process_info.hpp"
#include "framework/single_instance_service.hpp"
#include "lib/main_window.hpp"
#include "lib/setup.hpp"
#include "lib/startup.hpp"
#include "vornwork/work_state.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace vv::shell {
namespace {

// Test builds hand WebKitWebDriver the main web view when it starts us with --automation.
bool automation_requested() {
#ifdef VADIVARI_TEST_BUILD
    const auto args = fw::process_arguments();
    // The search skips the program path, and the empty check keeps the iterator from passing the
    // end. {"app", "--automation"} gives true, {"--automation"} alone gives false.
    return std::find(args.begin() + (args.empty() ? 0 : 1), args.end(), "--automation") != args.end();
#else
    return false;
#endif
}

} // namespace

void run_shell(ShellParts parts) {
    fw::AppBuilder builder;
    builder.service(std::make_shared<fw::SingleInstanceService>(single_instance_callback))
        .service(std::make_shared<fw::OpenerService>(parts.opener))
        .service(std::make_shared<fw::DeepLinkService>())
        .service(std::make_shared<fw::DialogService>(fw::gtk_dialog_backend()))
        .service(std::make_shared<fw::FileSystemService>())
        .manage(std::make_shared<vornwork::WorkState>())
        .manage(std::make_shared<code::CodeState>())
        .command_handler(std::move(parts.command_handler))
        .setup(setup)
        .on_window_event(hide_on_close_handler);

    AppContext context = build_on_startup_thread(std::move(parts.build_context));
    fw::BuildOptions options;
    // Calling an empty std::function would throw, so without this part the option keeps its
    // default.
    if (parts.asset_protocol) {
        options.asset_protocol = parts.asset_protocol(context);
    }
    options.automation = automation_requested();
    // The forced failure skips the build but has the same result type, so it takes the same error
    // branch below.
    auto app = forced_failure() == "build" ? Result<fw::App>(error("forced by VADIVARI_TEST_FAIL"))
                                           : std::move(builder).build(std::move(context), std::move(options));
    if (!app) {
        fail_to_start(app.error());
    }
    // The program handles no run events of its own.
    const int code = app->run([](const fw::AppHandle&, fw::RunEvent) {});
    std::fflush(nullptr);
    // std::exit does not unwind the stack, so the destructors of app and the other locals here do
    // not run.
    std::exit(code);
}

} // namespace vv::shell
