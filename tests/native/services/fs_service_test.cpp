/*
 * Checks that the write command stores data only where the capability table's scope admits it,
 * with one exception for a path the save dialog has just answered. The fixture builds an app whose
 * table gives the main window a scope over a temporary Downloads folder, and calls the service as
 * a page would. The tests send JSON with base64 data and raw bodies, then paths and arguments that
 * must fail. The last one runs the dialog service beside the file service in the same app.
 */
#include "framework/dialog_service.hpp"
#include "framework/fs_service.hpp"
#include "service_call.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using vv::json;
using vv::testing::FakeApp;
using vv::testing::read_text;
using vv::testing::ServiceCaller;
using vv::testing::TempFolder;

// The capability table's row and scope for the write, as the generator resolves them.
vv::AppContext scoped_context() {
    vv::AppContext context;
    // The last field names the scope entry filled in below; the two must stay the same text.
    context.capabilities.rows.push_back({"plugin:fs|write_file", {"main"}, {}, true, "1"});
    context.capabilities.scopes["1"] = {json::array({{{"path", "$DOWNLOAD/**"}}}), json::array()};
    return context;
}

class FileSystemServiceTest : public ::testing::Test {
protected:
    // Members are initialised in the order of their declaration: downloads needs temp, and caller
    // needs both fake and service. The service gets a function for the folder, which reads the
    // fixture's field when it is called.
    FileSystemServiceTest()
        : downloads(temp.path() / "Downloads"), fake(scoped_context()),
          service(std::make_shared<vv::fw::FileSystemService>([this] { return downloads; })),
          caller(fake, *service) {
        fs::create_directories(downloads);
        // Puts the same object that caller uses into the app's list of services.
        fake.core->services.push_back(service);
    }

    TempFolder temp;
    fs::path downloads;
    FakeApp fake;
    std::shared_ptr<vv::fw::FileSystemService> service;
    ServiceCaller caller;
};

TEST_F(FileSystemServiceTest, WritesBase64DataInTheDownloadsFolder) {
    const std::string path = (downloads / "olá.txt").string();
    // "Olá\n" in UTF-8.
    auto written = caller.call("plugin:fs|write_file", json{{"path", path}, {"data", "T2zDoQo="}});
    ASSERT_TRUE(written.ok) << written.error;
    EXPECT_TRUE(written.value.is_null());
    EXPECT_EQ(read_text(path), "Olá\n");

    // A raw body carries the bytes as they are and the path in a header, percent-encoded. The
    // leading slash is cut off and written as %2F, and raw%20file must end up on disk with a space
    // in its name.
    vv::fw::RawBody body{{'b', 'y', 't', 'e', 's'},
                         {{"path", "%2F" + (downloads / "raw%20file").string().substr(1)}}};
    auto raw = caller.call("plugin:fs|write_file", body);
    ASSERT_TRUE(raw.ok) << raw.error;
    EXPECT_EQ(read_text(downloads / "raw file"), "bytes");
}

TEST_F(FileSystemServiceTest, RefusesPathsOutsideAndBadArguments) {
    const std::string outside = (temp.path() / "fora.txt").string();
    auto refused = caller.call("plugin:fs|write_file", json{{"path", outside}, {"data", "eA=="}});
    EXPECT_EQ(refused.error, "forbidden path: " + outside);
    EXPECT_FALSE(fs::exists(outside));
    // Begins with the Downloads folder as text but leads out of it through "..", so comparing
    // prefixes alone would let it pass.
    const std::string climbing = (downloads / ".." / "fora.txt").string();
    EXPECT_EQ(caller.call("plugin:fs|write_file", json{{"path", climbing}, {"data", "eA=="}}).error,
              "forbidden path: " + climbing);

    EXPECT_NE(
        caller.call("plugin:fs|write_file", json{{"data", "eA=="}}).error.find("missing required key path"),
        std::string::npos);
    EXPECT_NE(caller.call("plugin:fs|write_file", json{{"path", (downloads / "x").string()}, {"data", "***"}})
                  .error.find("invalid args `data`"),
              std::string::npos);
    // A raw body without the path header has no target.
    EXPECT_FALSE(caller.call("plugin:fs|write_file", vv::fw::RawBody{{'x'}, {}}).ok);
    // Undecodable data must fail before the target is created, so not even an empty file is left.
    EXPECT_FALSE(fs::exists(downloads / "x"));
}

TEST_F(FileSystemServiceTest, TheScopeComesFromTheCapabilityTable) {
    EXPECT_EQ(service->scope_trees(fake.app.context(), "plugin:fs|write_file"),
              std::vector<fs::path>{downloads});
    // The command's name must match as a whole; a shorter one that the row's name begins with gets
    // no scope.
    EXPECT_TRUE(service->scope_trees(fake.app.context(), "plugin:fs|write").empty());
    EXPECT_TRUE(service->scope_trees(vv::AppContext{}, "plugin:fs|write_file").empty());
}

// The save dialog's answer is admitted for one write, outside Downloads too.
class SavedAnswer final : public vv::fw::DialogBackend {
public:
    explicit SavedAnswer(fs::path answer) : m_answer(std::move(answer)) {}
    void show(const vv::fw::AppHandle&, vv::fw::FileDialogRequest request,
              vv::fw::DialogAnswer done) override {
        requests.push_back(std::move(request));
        // An empty path plays the cancelled dialog, which is an empty list.
        done(m_answer.empty() ? std::vector<fs::path>{} : std::vector<fs::path>{m_answer});
    }
    std::vector<vv::fw::FileDialogRequest> requests;

private:
    fs::path m_answer;
};

TEST_F(FileSystemServiceTest, TheSaveDialogsAnswerMayBeWrittenOnce) {
    const fs::path chosen = temp.path() / "Documentos" / "vadivari-atividade.json";
    fs::create_directories(chosen.parent_path());
    auto dialogs = std::make_shared<SavedAnswer>(chosen);
    auto dialog_service = std::make_shared<vv::fw::DialogService>(dialogs);
    fake.core->services.push_back(dialog_service);
    ServiceCaller dialog(fake, *dialog_service);

    // The data decodes to "{}" and a line feed. The same request is sent three times: before the
    // dialog, after it and once more.
    const json write = {{"path", chosen.string()}, {"data", "e30K"}};
    // Refused while no dialog has answered; this failed try must not stop the later write.
    EXPECT_EQ(caller.call("plugin:fs|write_file", write).error, "forbidden path: " + chosen.string());
    auto saved = dialog.call("plugin:dialog|save",
                             json{{"options",
                                   {{"defaultPath", "vadivari-atividade.json"},
                                    {"filters", {{{"name", "JSON"}, {"extensions", {"json"}}}}}}}});
    ASSERT_TRUE(saved.ok) << saved.error;
    EXPECT_EQ(saved.value, chosen.string());
    ASSERT_EQ(dialogs->requests.size(), 1u);
    // The caller was given no window label here, and the request still names the main window as
    // its parent.
    EXPECT_EQ(dialogs->requests[0].parent_label, "main");
    EXPECT_EQ(dialogs->requests[0].file_name, "vadivari-atividade.json");
    ASSERT_TRUE(caller.call("plugin:fs|write_file", write).ok);
    EXPECT_EQ(read_text(chosen), "{}\n");
    // The first successful write used up the admission, so the path is forbidden again.
    EXPECT_FALSE(caller.call("plugin:fs|write_file", write).ok);
}

} // namespace
