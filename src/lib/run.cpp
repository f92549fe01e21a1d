// The program's own start: the generated context and the asset protocol over its embedded assets.
#include "context/asset_protocol.hpp"
#include "lib/shell.hpp"

namespace vv::shell {
namespace {

// Runs on the start-up thread with the embedded asset set exactly as run hands it over.
AppContext app_context(EmbeddedAssetSet assets) {
    return build_app_context(std::move(assets));
}

} // namespace

void run() {
    ShellParts parts;
    parts.build_context = [assets = embedded_assets()]() mutable {
        return app_context(std::move(assets));
    };
    parts.asset_protocol = [](const AppContext& context) {
        return make_asset_protocol(context);
    };
    parts.command_handler = shell_command_handler();
    run_shell(std::move(parts));
}

} // namespace vv::shell
