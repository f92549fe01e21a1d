#pragma once
// The native dialogs service. Registered in its place now; the dialogs it offers the page come later.

#include "framework/service.hpp"

namespace vv::fw {

class DialogService : public Service {
public:
    std::string_view name() const override { return "dialog"; }
    Status setup(const AppHandle&, PluginCommands&) override { return ok(); }
};

} // namespace vv::fw
