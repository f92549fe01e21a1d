#include "lib/commands/invoke.hpp"

#include "lib/commands/command_table.hpp"

#include <exception>
#include <memory>

namespace vv::commands {
namespace {

// Reads the arguments, runs the body and settles the call, exactly once whatever the body does.
void run_and_settle(const CommandEntry& entry, fw::CommandRequest& request, const CommandServices& services) {
    try {
        CommandCall call{entry.name, ArgReader(entry.name, request.args), request, services};
        Reply reply = entry.run(call);
        if (reply) {
            request.responder.resolve(*reply);
        } else {
            request.responder.reject(reply.error());
        }
    } catch (const std::exception& e) {
        request.responder.reject(e.what());
    } catch (...) {
        request.responder.reject("command failed");
    }
}

} // namespace

bool invoke_guard(fw::CommandRequest& request, const CommandServices& services) {
    // Byte for byte: "Work-1" and "work" pass, "work-" alone does not. The name is not looked at.
    if (request.webview_label.starts_with("work-")) {
        request.responder.reject(std::string(kTaskWindowRefusalText));
        return true;
    }
    return invoke_dispatcher(request, services);
}

bool invoke_dispatcher(fw::CommandRequest& request, const CommandServices& services) {
    const CommandEntry* entry = find_command(request.name);
    if (!entry || !entry->run) {
        return false;
    }
    if (entry->runs == Runs::in_place) {
        run_and_settle(*entry, request, services);
        return true;
    }
    // The task owns the request from here; nothing waits for it. std::function needs a copyable callable.
    auto owned = std::make_shared<fw::CommandRequest>(std::move(request));
    try {
        services.pool.spawn([entry, owned, &services] { run_and_settle(*entry, *owned, services); });
    } catch (const std::exception& e) {
        owned->responder.reject(e.what());
    }
    return true;
}

} // namespace vv::commands
