/*
 * Takes the updater service through its whole path: a check reads the feed, compares versions and
 * returns a numbered handle, and download and install then work on that handle. Feed and package
 * come from a loopback server through a replaced fetch function, packages are signed with keys
 * made for the test, and the installed program is a small file in a temporary folder. A test
 * publishes its offer before the check, and sets the executable's path before it installs. Refused
 * updates must leave that file as it was.
 */
#include "framework/updater_service.hpp"
#include "loopback_server.hpp"
#include "minisign_signer.hpp"
#include "service_call.hpp"
#include "support/temp_folder.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using vv::json;
using vv::testing::base64;
using vv::testing::bytes_of;
using vv::testing::CannedAnswer;
using vv::testing::FakeApp;
using vv::testing::LoopbackServer;
using vv::testing::MinisignSigner;
using vv::testing::ServiceCaller;

// The feed's URLs name https on loopback, as a release build demands; this fetcher takes them to the plain
// loopback server.
vv::Result<vv::fw::HttpResponse> loopback_get(vv::fw::HttpRequest request,
                                              const vv::fw::HttpProgress& progress) {
    const std::string secure = "https://127.0.0.1:";
    if (request.url.rfind(secure, 0) == 0) {
        request.url = "http://127.0.0.1:" + request.url.substr(secure.size());
        request.https_only = false;
    }
    return vv::fw::http_get(request, progress);
}

// Differs from the real service only in its fetcher, so the rest of the behaviour under test is
// the service's own.
struct LoopbackUpdater : vv::fw::UpdaterService {
    LoopbackUpdater() : vv::fw::UpdaterService(loopback_get) {}
};

std::string secure(const std::string& url) {
    return "https://" + url.substr(std::string("http://").size());
}

// A file that cannot be opened reads as empty text, so a missing executable shows up as a failed
// comparison.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A feed on loopback, a key pair made for the test and an "installed" executable in a folder of its own.
class UpdaterTest : public ::testing::Test {
protected:
    UpdaterTest() {
        executable = dir / "vadivari";
        std::ofstream(executable, std::ios::binary) << "old program";
        // An unusual mode on purpose: a new file put in place with default permissions would not
        // match 0750, so the install test can tell whether the mode was carried over.
        fs::permissions(executable, fs::perms(0750));
    }

    // The installed version is fixed at 0.5.8, the mark that each offered version is measured
    // against. The key is a parameter so that a test can configure none.
    vv::AppContext context(const std::string& pubkey) const {
        vv::AppContext c;
        c.version_text = "0.5.8";
        c.plugins = {{"updater",
                      {{"endpoints", {secure(server.url("/descargas/desktop/latest.json"))}},
                       {"pubkey", pubkey},
                       {"windows", {{"installMode", "passive"}}}}}};
        return c;
    }

    // Publishes the manifest and the package together, so that a later check and download agree
    // with each other. The whole signature file is encoded as Base64 for the manifest. Calling it
    // again replaces both answers.
    void offer(const std::string& version, const std::string& package, const std::string& signature_file,
               CannedAnswer package_answer = {}) {
        const json manifest = {
            {"version", version},
            {"notes", "Correções"},
            {"pub_date", "2025-02-01T10:00:00Z"},
            {"platforms",
             {{vv::fw::update_platform_key(),
               {{"url", secure(server.url("/pkg"))}, {"signature", base64(signature_file)}}}}}};
        server.answer("/descargas/desktop/latest.json", {200, manifest.dump(), "application/json"});
        // A body given in the answer wins over the package, which lets a test serve bytes other
        // than the signed ones. An empty body is filled with the package, so the default answer
        // serves it as it is.
        package_answer.body = package_answer.body.empty() ? package : package_answer.body;
        server.answer("/pkg", package_answer);
    }

    LoopbackServer server;
    MinisignSigner signer;
    vv::testing::TempFolder folder{"vv-updater"};
    // Declared after the folder because members are initialised in declaration order and this one
    // reads the folder's path.
    fs::path dir = folder.path();
    fs::path executable;
};

const json kCheckArgs = {{"timeout", 30000},
                         {"headers", {{"x-vorn-client", "vadivari-desktop/0.5.8 (linux)"}}}};

TEST_F(UpdaterTest, ChecksTheFeedWithTheHeadersAndTheTimeOut) {
    const std::string package = "#!/bin/sh\necho nova\n";
    offer("0.6.0", package, signer.sign(bytes_of(package)));
    FakeApp fake(context(signer.public_key_base64()));
    LoopbackUpdater service;
    ServiceCaller caller(fake, service);

    json args = kCheckArgs;
    // The session's credentials never reach the feed.
    args["headers"].push_back({"Authorization", "Bearer segredo"});
    auto found = caller.call("plugin:updater|check", args);
    ASSERT_TRUE(found.ok) << found.error;
    EXPECT_TRUE(found.value["rid"].is_number_unsigned());
    EXPECT_EQ(found.value["version"], "0.6.0");
    EXPECT_EQ(found.value["currentVersion"], "0.5.8");
    EXPECT_EQ(found.value["body"], "Correções");
    EXPECT_EQ(found.value["date"], "2025-02-01T10:00:00Z");
    const auto requests = server.requests();
    // A single request shows that a check fetches the feed and leaves the package alone.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rfind("GET /descargas/desktop/latest.json HTTP/1.1", 0), 0u);
    EXPECT_NE(requests[0].find("x-vorn-client: vadivari-desktop/0.5.8 (linux)"), std::string::npos);
    // Looks for the credential's value, not the header's name, so it would be found under any
    // header.
    EXPECT_EQ(requests[0].find("segredo"), std::string::npos);

    // Each check is a handle of its own; the oldest go once there are many.
    auto again = caller.call("plugin:updater|check", kCheckArgs);
    EXPECT_NE(again.value["rid"], found.value["rid"]);
    // With these ten there have been twelve successful checks, which is enough to push out the
    // first handle while the newest is still known. The test does not fix the exact limit, only
    // that it is below twelve.
    for (int i = 0; i < 10; ++i) {
        again = caller.call("plugin:updater|check", kCheckArgs);
    }
    // The two messages tell the cases apart: the first handle has been forgotten, while the last
    // is known but has no package yet.
    EXPECT_EQ(caller.call("plugin:updater|install", json{{"rid", found.value["rid"]}}).error,
              "no update is known by that id");
    EXPECT_EQ(caller.call("plugin:updater|install", json{{"rid", again.value["rid"]}}).error,
              "this update has not been downloaded");
}

TEST_F(UpdaterTest, NothingNewerIsNull) {
    FakeApp fake(context(signer.public_key_base64()));
    LoopbackUpdater service;
    ServiceCaller caller(fake, service);
    // None of these outranks 0.5.8: the same version, an older one, a pre-release of it, and the
    // same one again with a v and build metadata. The answer is then a success with a null value,
    // not an error.
    for (const char* version : {"0.5.8", "0.5.7", "0.5.8-rc.1", "v0.5.8+build.2"}) {
        SCOPED_TRACE(version);
        offer(version, "x", signer.sign(bytes_of("x")));
        auto found = caller.call("plugin:updater|check", kCheckArgs);
        ASSERT_TRUE(found.ok) << found.error;
        EXPECT_TRUE(found.value.is_null());
    }
    // A 204 has no manifest to parse and still means that there is nothing new.
    server.answer("/descargas/desktop/latest.json", {204, ""});
    EXPECT_TRUE(caller.call("plugin:updater|check", kCheckArgs).value.is_null());
}

TEST_F(UpdaterTest, FeedFailuresAreErrors) {
    FakeApp fake(context(signer.public_key_base64()));
    LoopbackUpdater service;
    ServiceCaller caller(fake, service);
    struct Case {
        const char* name;
        CannedAnswer feed;
        const char* error_part;
    };
    // The version is newer than the installed one, so the check gets past the comparison and fails
    // for want of a package for this system.
    const json no_platform = {
        {"version", "0.6.0"},
        {"platforms", {{"windows-x86_64", {{"url", "https://h/x"}, {"signature", "c2ln"}}}}}};
    // The feed itself is reached without trouble; it is the package's plain http URL that gets
    // refused. This happens during the check, before any download is asked for.
    const json plain_package = {{"version", "0.6.0"},
                                {"platforms",
                                 {{vv::fw::update_platform_key(),
                                   {{"url", "http://updates.example.test/pkg"}, {"signature", "c2ln"}}}}}};
    const std::vector<Case> cases = {
        {"a server error", {500, "oops"}, "HTTP 500"},
        {"not a manifest", {200, "<html>"}, "invalid update manifest"},
        {"no package for this system", {200, no_platform.dump()}, "no package for"},
        {"a package off loopback over http", {200, plain_package.dump()}, "only fetches over https"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("/descargas/desktop/latest.json", c.feed);
        auto found = caller.call("plugin:updater|check", kCheckArgs);
        ASSERT_FALSE(found.ok);
        EXPECT_NE(found.error.find(c.error_part), std::string::npos) << found.error;
    }
    EXPECT_FALSE(caller.call("plugin:updater|check", json{{"timeout", -5}}).ok);
    EXPECT_FALSE(caller.call("plugin:updater|check", json{{"headers", {{"x a", "v"}}}}).ok);
    EXPECT_FALSE(caller.call("plugin:updater|check", json{{"headers", "x"}}).ok);
}

TEST_F(UpdaterTest, DownloadsVerifiesAndInstallsWithProgress) {
    // More than 300,000 bytes give the transfer room to arrive in several pieces. The test relies
    // on their sum, not on how many there are.
    const std::string package = "#!/bin/sh\necho nova versão\n" + std::string(300000, '#');
    offer("0.6.0", package, signer.sign(bytes_of(package)));
    FakeApp fake(context(signer.public_key_base64()));
    // This is the file that the install replaces, so it must point into the test's folder before
    // the call.
    fake.core->executable = executable;
    LoopbackUpdater service;
    ServiceCaller caller(fake, service);

    auto found = caller.call("plugin:updater|check", kCheckArgs);
    ASSERT_TRUE(found.ok) << found.error;
    // The number in onEvent names the page's channel, and each progress message below must carry
    // the same 7.
    auto installed =
        caller.call("plugin:updater|download_and_install", json{{"rid", found.value["rid"]}, {"onEvent", 7}});
    ASSERT_TRUE(installed.ok) << installed.error;
    EXPECT_EQ(read_file(executable), package);
    // Keeps the installed file's permissions; leaves nothing else behind.
    EXPECT_EQ(fs::status(executable).permissions(), fs::perms(0750));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    // Started with the length, chunks adding up to it, then Finished, in order on the page's channel.
    std::vector<json> messages;
    // A delivery is the window's label, a space and then JSON, so parsing starts after the first
    // space. The index must equal the number of messages collected so far, which means it counts
    // from 0 without gaps or repeats.
    for (const auto& delivery : fake.host->deliveries) {
        const json message = json::parse(delivery.substr(delivery.find(' ') + 1));
        EXPECT_EQ(delivery.substr(0, 5), "main ");
        EXPECT_EQ(message["channel"], 7);
        EXPECT_EQ(message["index"], messages.size());
        messages.push_back(message["message"]);
    }
    // The least possible run is Started, one Progress and Finished. Stopping here also protects
    // the reads of the first and last message below.
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages.front(), (json{{"event", "Started"}, {"data", {{"contentLength", package.size()}}}}));
    EXPECT_EQ(messages.back(), (json{{"event", "Finished"}}));
    std::size_t received = 0;
    // Skips the first and last messages, which carry no chunk. The remaining chunk lengths must
    // add up to the package's size in bytes.
    for (std::size_t i = 1; i + 1 < messages.size(); ++i) {
        EXPECT_EQ(messages[i]["event"], "Progress");
        received += messages[i]["data"]["chunkLength"].get<std::size_t>();
    }
    EXPECT_EQ(received, package.size());

    // The handle is used up.
    auto twice = caller.call("plugin:updater|download_and_install", json{{"rid", found.value["rid"]}});
    EXPECT_FALSE(twice.ok);
}

TEST_F(UpdaterTest, DownloadThenInstall) {
    const std::string package = "pacote";
    offer("1.0.0", package, signer.sign(bytes_of(package), false));
    FakeApp fake(context(signer.public_key_base64()));
    fake.core->executable = executable;
    LoopbackUpdater service;
    ServiceCaller caller(fake, service);
    auto found = caller.call("plugin:updater|check", kCheckArgs);
    // No onEvent is given, so both steps also show that progress reports are optional.
    const json rid = {{"rid", found.value["rid"]}};
    // Installing too early is refused but does not use up the handle: the download that follows
    // works with the same one.
    EXPECT_FALSE(caller.call("plugin:updater|install", rid).ok);
    ASSERT_TRUE(caller.call("plugin:updater|download", rid).ok);
    // Downloading alone changes nothing on disk at the executable's path; the new bytes go there
    // only with the install.
    EXPECT_EQ(read_file(executable), "old program");
    ASSERT_TRUE(caller.call("plugin:updater|install", rid).ok);
    EXPECT_EQ(read_file(executable), package);
}

TEST_F(UpdaterTest, RefusedPackagesLeaveTheInstalledFileUntouched) {
    const std::string package = "#!/bin/sh\necho nova\n" + std::string(1000, '#');
    // Has a key pair of its own, so its signature is well formed and matches the package but was
    // not made with the configured key.
    MinisignSigner stranger;
    struct Case {
        const char* name;
        std::string signature;
        std::string pubkey;
        CannedAnswer answer;
        const char* error_part;
    };
    // Announces all 1020 bytes but sends 500, so the transfer itself fails and the signature never
    // comes into it.
    CannedAnswer cut;
    cut.body = package.substr(0, 500);
    cut.announced_length = package.size();
    CannedAnswer altered;
    // Puts another character in place of the one at offset 500. The length stays at 1020, so a
    // length check alone would not notice.
    altered.body = package.substr(0, 500) + "!" + package.substr(501);
    // Sends 700 bytes without announcing more, so the download looks complete and only the
    // signature reveals the missing end.
    CannedAnswer shortened;
    shortened.body = package.substr(0, 700);
    // The last field is the part of the message that tells which stage refused the package: the
    // transfer, the server's status or the signature. A missing public key counts as a signature
    // failure, so nothing is installed unverified.
    const std::vector<Case> cases = {
        {"bad signature",
         signer.sign(bytes_of("another package")),
         signer.public_key_base64(),
         {},
         "signature"},
        {"wrong key", stranger.sign(bytes_of(package)), signer.public_key_base64(), {}, "signature"},
        {"altered bytes", signer.sign(bytes_of(package)), signer.public_key_base64(), altered, "signature"},
        {"truncated body", signer.sign(bytes_of(package)), signer.public_key_base64(), shortened,
         "signature"},
        {"transfer cut short", signer.sign(bytes_of(package)), signer.public_key_base64(), cut, "failed"},
        {"no key configured", signer.sign(bytes_of(package)), "", {}, "signature"},
        {"signature not Base64", "", signer.public_key_base64(), {}, "signature"},
        {"package not found",
         signer.sign(bytes_of(package)),
         signer.public_key_base64(),
         {404, "x"},
         "HTTP 404"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        offer("0.6.0", package, c.signature, c.answer);
        // The offer encodes whatever signature it is given, so it cannot publish one that is not
        // Base64. This case overwrites the feed afterwards with %%%, whose characters are outside
        // that alphabet. The name is turned into a string so that the text is compared and not the
        // pointers.
        if (std::string(c.name) == "signature not Base64") {
            const json manifest = {{"version", "0.6.0"},
                                   {"platforms",
                                    {{vv::fw::update_platform_key(),
                                      {{"url", secure(server.url("/pkg"))}, {"signature", "%%%"}}}}}};
            server.answer("/descargas/desktop/latest.json", {200, manifest.dump()});
        }
        // The key is part of the application's configuration, so each case needs a new
        // application, and a new service and caller with it.
        FakeApp fake(context(c.pubkey));
        fake.core->executable = executable;
        LoopbackUpdater service;
        ServiceCaller caller(fake, service);
        auto found = caller.call("plugin:updater|check", kCheckArgs);
        // The check succeeds in each case, even with a bad signature or no key: verification
        // belongs to the download, and the refusal must come from there.
        ASSERT_TRUE(found.ok) << found.error;
        auto installed =
            caller.call("plugin:updater|download_and_install", json{{"rid", found.value["rid"]}});
        ASSERT_FALSE(installed.ok);
        EXPECT_NE(installed.error.find(c.error_part), std::string::npos) << installed.error;
        EXPECT_EQ(read_file(executable), "old program");
        // The executable must be the only entry in the folder, so a refused package may not leave
        // a partial or temporary file beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
        // A failed attempt keeps the handle for another try.
        auto retried = caller.call("plugin:updater|download_and_install", json{{"rid", found.value["rid"]}});
        // The same reason must come back. A handle dropped after the first failure would give the
        // message about an unknown id instead.
        EXPECT_NE(retried.error.find(c.error_part), std::string::npos) << retried.error;
    }
}

TEST_F(UpdaterTest, AnInstallFolderThatCannotBeWrittenFails) {
    // The permission bits used further down do not hold root back, so this branch provokes a
    // failure in another way and returns before reaching them.
    if (::geteuid() == 0) {
        // root writes anywhere; the executable's folder is taken away instead.
        const std::string package = "p";
        offer("0.6.0", package, signer.sign(bytes_of(package)));
        FakeApp fake(context(signer.public_key_base64()));
        // The folder named gone is never created, so there is no installed file to replace.
        fake.core->executable = dir / "gone" / "vadivari";
        LoopbackUpdater service;
        ServiceCaller caller(fake, service);
        auto found = caller.call("plugin:updater|check", kCheckArgs);
        auto installed =
            caller.call("plugin:updater|download_and_install", json{{"rid", found.value["rid"]}});
        ASSERT_FALSE(installed.ok);
        EXPECT_NE(installed.error.find("executable is gone"), std::string::npos) << installed.error;
        return;
    }
    ::chmod(dir.c_str(), 0500);
    // The folder can now be listed and entered but not written to. The executable itself is still
    // writable by its owner, so the expected failure shows that the install needs to write to the
    // folder around it.
    const std::string package = "p";
    offer("0.6.0", package, signer.sign(bytes_of(package)));
    FakeApp fake(context(signer.public_key_base64()));
    fake.core->executable = executable;
    LoopbackUpdater service;
    ServiceCaller caller(fake, service);
    auto found = caller.call("plugin:updater|check", kCheckArgs);
    auto installed = caller.call("plugin:updater|download_and_install", json{{"rid", found.value["rid"]}});
    ::chmod(dir.c_str(), 0700);
    // Write permission is back before the first assertion. A failed one leaves the test at once,
    // and the folder could then not be emptied when the fixture is destroyed.
    ASSERT_FALSE(installed.ok);
    EXPECT_NE(installed.error.find("cannot install the update"), std::string::npos) << installed.error;
    EXPECT_EQ(read_file(executable), "old program");
}

} // namespace
