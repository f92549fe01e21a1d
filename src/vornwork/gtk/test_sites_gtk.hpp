#pragma once
// Test builds only: the task windows' way to the HTTPS fixture sites of the shell tests.

#include <webkit2/webkit2.h>

namespace vv::vornwork {

// When the test starts the program with VADIVARI_TEST_TASK_PROXY (http://127.0.0.1:<port>),
// VADIVARI_TEST_TASK_CERTIFICATE (a PEM file) and VADIVARI_TEST_TASK_HOSTS (blank-separated names under
// ".example"), the task context sends its traffic through that loopback proxy and trusts that certificate for
// those hosts alone. Anything missing or malformed leaves the context as it is and says so on stderr.
void use_test_sites(WebKitWebContext* context);

} // namespace vv::vornwork
