/*
 * Lets a test call a service's commands as plain functions. The constructor runs the service's
 * set-up against a fake app and keeps the commands it registers; call() builds a request, runs the
 * handler on the calling thread and unpacks the JSON envelope into a Settled. The envelope travels
 * through a promise, so the service may answer from another thread. The fake app is held by
 * reference and must outlive the caller.
 */
#pragma once
// Calls one plugin command of a service the way the call router would, and waits for its envelope.

#include "core/json.hpp"
#include "fake_host.hpp"
#include "framework/command.hpp"
#include "framework/service.hpp"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace vv::testing {

// `value` is filled only on success and `error` only on failure. An unknown command or a timeout
// gives the default: not ok, with an empty error.
struct Settled {
    bool ok = false;
    json value;
    std::string error;
};

class ServiceCaller {
public:
    ServiceCaller(FakeApp& fake, fw::Service& service) : m_fake(fake) {
        auto set_up = service.setup(fake.app, m_commands);
        EXPECT_TRUE(set_up) << (set_up ? "" : set_up.error());
    }

    bool offers(const std::string& name) const { return m_commands.find(name) != nullptr; }

    // Settles on any thread; posted main-thread work is run while waiting, unless another thread does that.
    Settled call(const std::string& name, fw::CommandArgs args = json::object(),
                 const std::string& label = "main", bool drain = true,
                 std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        // Shared with the responder, so an answer that comes after the timeout still finds a live
        // promise.
        auto promise = std::make_shared<std::promise<std::string>>();
        auto envelope = promise->get_future();
        fw::CommandRequest request;
        request.name = name;
        request.args = std::move(args);
        request.webview_label = label;
        request.app = m_fake.app;
        request.responder = fw::Responder([promise](std::string e) { promise->set_value(std::move(e)); });
        const fw::PluginHandler* handler = m_commands.find(name);
        if (!handler) {
            ADD_FAILURE() << "no command " << name;
            return {};
        }
        (*handler)(request);
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        // Waits in slices of 5ms, because a command may depend on posted work that runs only when
        // this thread drains it.
        while (envelope.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
            if (drain) {
                m_fake.host->drain();
            }
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << name << " never settled";
                return {};
            }
        }
        // Runs what was posted between the last drain and the answer, so its effects are visible
        // to the test.
        if (drain) {
            m_fake.host->drain();
        }
        const json parsed = json::parse(envelope.get());
        Settled settled;
        settled.ok = parsed.at("ok").get<bool>();
        if (settled.ok) {
            // A success without a value reads as null, while a failure without an error text
            // throws.
            settled.value = parsed.value("value", json());
        } else {
            settled.error = parsed.at("error").get<std::string>();
        }
        return settled;
    }

private:
    FakeApp& m_fake;
    fw::PluginCommands m_commands;
};

} // namespace vv::testing
