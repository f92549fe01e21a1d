// Our parser against Node's URL over a corpus of awkward addresses: the same validity, host, origin and
// serialised address for every one of them, so that what the policy judges is what a browser would load.
#include "core/json.hpp"
#include "vornwork/url.hpp"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>

namespace vv::vornwork {
namespace {

const std::string kData = VORNWORK_TEST_DATA;

std::string host_of(const Url& url) {
    return url.port ? url.host + ":" + std::to_string(*url.port) : url.host;
}

// The origin as the URL Standard serialises it; a blob: address has the origin of the address it wraps.
std::string origin_of(const Url& url) {
    if (url.scheme == "blob") {
        auto inner = parse_url(url.path);
        if (inner && (inner->scheme == "http" || inner->scheme == "https"))
            return origin_of(*inner);
        return "null";
    }
    if (!url.special() || url.scheme == "file")
        return "null";
    return url.scheme + "://" + host_of(url);
}

json our_answer(const std::string& input) {
    auto url = parse_url(input);
    if (!url)
        return json::array({false, "", "", ""});
    return json::array({true, host_of(*url), origin_of(*url), url->href()});
}

TEST(UrlDifferential, AgreesWithNodeOnEveryCorpusEntry) {
    std::ifstream in(kData + "/url-corpus.json");
    ASSERT_TRUE(in);
    const json corpus = json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    ASSERT_GE(corpus.size(), 300u);

    const std::string command = "node " + kData + "/url-oracle.mjs " + kData + "/url-corpus.json";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string output;
    char buffer[65536];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        output.append(buffer, n);
    const json node = json::parse(output);
    ASSERT_EQ(node.size(), corpus.size());

    for (std::size_t i = 0; i < corpus.size(); ++i) {
        const auto input = corpus[i].get<std::string>();
        EXPECT_EQ(our_answer(input), node[i]) << "input: " << input.substr(0, 200);
    }
}

} // namespace
} // namespace vv::vornwork
