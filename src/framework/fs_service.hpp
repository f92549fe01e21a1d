#pragma once
// The file-system service. Registered in its place now; the writes it offers the page come later.

#include "framework/service.hpp"

namespace vv::fw {

class FileSystemService : public Service {
public:
    std::string_view name() const override { return "fs"; }
    Status setup(const AppHandle&, PluginCommands&) override { return ok(); }
};

} // namespace vv::fw
