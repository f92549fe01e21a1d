#pragma once
// Test builds only: the paint probe a benchmark harness asks for with VADIVARI_TEST_PAINT_PROBE (a CSS
// selector). When the page has painted an element that matches, the program writes "vadivari-paint-probe
// painted" as one line to standard output. Without the variable nothing is installed.

#include <webkit2/webkit2.h>

namespace vv::fw {

void install_paint_probe(WebKitUserContentManager* content);

} // namespace vv::fw
