#include "lib/setup.hpp"

#include "lib/startup.hpp"

namespace vv::shell {

Status setup(const fw::AppHandle&) {
    if (forced_failure() == "setup") {
        return error("forced by VADIVARI_TEST_FAIL");
    }
    return ok();
}

} // namespace vv::shell
