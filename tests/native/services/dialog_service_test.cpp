/*
 * Checks how a web page's save and open options become a FileDialogRequest, and how the answer of
 * a dialog travels back to the caller. The first tests call the request builders directly and show
 * no dialog. The later ones put a scripted backend behind DialogService, so what was asked and on
 * which thread can be compared afterwards. There the test's own thread plays the main thread: it
 * drains the fake host while a worker thread waits for the answer.
 */
#include "framework/dialog_service.hpp"
#include "service_call.hpp"
#include "support/temp_folder.hpp"

#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

namespace fs = std::filesystem;
using vv::json;
using vv::fw::FileDialogRequest;
using vv::testing::FakeApp;
using vv::testing::ServiceCaller;
using vv::testing::TempFolder;

TEST(DialogRequests, SaveOpensInDownloadsWithTheProposedName) {
    TempFolder temp;
    const fs::path downloads = temp.path() / "Downloads";
    const fs::path documents = temp.path() / "Documentos";
    fs::create_directories(downloads);
    fs::create_directories(documents);
    // What a request must hold for the given options; an empty name means that the dialog proposes
    // none.
    struct Case {
        json options;
        std::optional<fs::path> folder;
        std::optional<std::string> name;
    };
    // An existing folder in the path replaces Downloads, as documents/x.pdf opens in documents
    // with x.pdf proposed. A path that is itself a folder gives no name. With nao-existe/x.pdf the
    // parent does not exist, so the folder falls back to Downloads while the name is kept. A null
    // title and an empty path count as not given.
    const std::vector<Case> cases = {
        {json::object(), downloads, std::nullopt},
        {{{"defaultPath", "vadivari-atividade.json"}}, downloads, "vadivari-atividade.json"},
        {{{"defaultPath", "conversa.md"}, {"title", nullptr}}, downloads, "conversa.md"},
        {{{"defaultPath", (documents / "x.pdf").string()}}, documents, "x.pdf"},
        {{{"defaultPath", documents.string()}}, documents, std::nullopt},
        {{{"defaultPath", (temp.path() / "nao-existe" / "x.pdf").string()}}, downloads, "x.pdf"},
        {{{"defaultPath", ""}}, downloads, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.dump());
        auto request = vv::fw::save_dialog_request(c.options, downloads);
        ASSERT_TRUE(request) << request.error();
        EXPECT_EQ(request->kind, FileDialogRequest::Kind::save);
        EXPECT_EQ(request->folder, c.folder);
        EXPECT_EQ(request->file_name, c.name);
        EXPECT_EQ(request->title, "Guardar como");
    }
    auto filtered = vv::fw::save_dialog_request(
        {{"title", "Exportar"}, {"filters", {{{"name", "JSON"}, {"extensions", {"json"}}}}}}, downloads);
    ASSERT_TRUE(filtered);
    EXPECT_EQ(filtered->title, "Exportar");
    ASSERT_EQ(filtered->filters.size(), 1u);
    EXPECT_EQ(filtered->filters[0].name, "JSON");
    EXPECT_EQ(filtered->filters[0].extensions, std::vector<std::string>{"json"});
    // Without a Downloads folder the system chooses.
    EXPECT_FALSE(vv::fw::save_dialog_request(json::object(), temp.path() / "none")->folder);
}

TEST(DialogRequests, BadOptionsAreRefused) {
    // Wrong types come first, then a filter without extensions, an extension with a bracket in it
    // and an empty extension.
    const json bad[] = {
        {{"defaultPath", 3}},
        {{"title", false}},
        {{"filters", "json"}},
        {{"filters", {{{"name", "JSON"}}}}},
        {{"filters", {{{"name", "JSON"}, {"extensions", {"j[son"}}}}}},
        {{"filters", {{{"name", "JSON"}, {"extensions", {""}}}}}},
    };
    for (const auto& options : bad) {
        SCOPED_TRACE(options.dump());
        auto save = vv::fw::save_dialog_request(options, "/tmp");
        ASSERT_FALSE(save);
        // Searching backwards from position 0 can only match at the start, so this tests the
        // prefix and leaves the rest of the message free.
        EXPECT_EQ(save.error().rfind("invalid args `options` for command `save`", 0), 0u) << save.error();
        EXPECT_FALSE(vv::fw::open_dialog_request(options));
    }
    // Both switches must be real booleans; neither a word nor a number is converted.
    EXPECT_FALSE(vv::fw::open_dialog_request({{"directory", "yes"}}));
    EXPECT_FALSE(vv::fw::open_dialog_request({{"multiple", 1}}));
}

TEST(DialogRequests, OpenForFilesOrFolders) {
    auto files = vv::fw::open_dialog_request({{"multiple", true}, {"defaultPath", "/tmp"}});
    ASSERT_TRUE(files);
    EXPECT_EQ(files->kind, FileDialogRequest::Kind::open_file);
    EXPECT_TRUE(files->multiple);
    EXPECT_EQ(files->folder, fs::path("/tmp"));
    auto folder = vv::fw::open_dialog_request({{"directory", true}});
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->kind, FileDialogRequest::Kind::open_folder);
    EXPECT_EQ(folder->title, "Escolher pasta");
}

// Answers each dialog with the next of its scripted answers and records what it was asked.
class Answers final : public vv::fw::DialogBackend {
public:
    explicit Answers(std::vector<vv::Result<std::vector<fs::path>>> answers)
        : m_answers(std::move(answers)) {}
    // Answers before returning, on the calling thread. The request is stored first, so its index
    // is the size minus one: the first dialog gets answer 0. One dialog more than was scripted
    // makes at() throw.
    void show(const vv::fw::AppHandle& app, FileDialogRequest request, vv::fw::DialogAnswer done) override {
        on_main.push_back(app.on_main_thread());
        requests.push_back(std::move(request));
        done(m_answers.at(requests.size() - 1));
    }
    std::vector<FileDialogRequest> requests;
    std::vector<bool> on_main;

private:
    std::vector<vv::Result<std::vector<fs::path>>> m_answers;
};

TEST(DialogService, AnswersThePathNullOrAList) {
    // Used up in order, one for each dialog shown, so the calls below must keep this sequence.
    auto answers = std::make_shared<Answers>(std::vector<vv::Result<std::vector<fs::path>>>{
        std::vector<fs::path>{"/home/u/Downloads/a.md"},
        std::vector<fs::path>{},
        std::vector<fs::path>{"/a", "/b"},
        std::vector<fs::path>{"/pasta"},
        vv::error("the chosen file is not on this computer"),
    });
    FakeApp fake;
    vv::fw::DialogService service(answers);
    ServiceCaller caller(fake, service);
    // Called from the delivery thread, built on the main thread.
    auto saved = std::async(std::launch::async, [&] {
        return caller.call("plugin:dialog|save", json{{"options", {{"defaultPath", "a.md"}}}}, "main", false);
    });
    // The worker's dialog is shown on the main thread, which is this one. Waiting on the future
    // without draining would leave both threads waiting for each other.
    while (saved.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready) {
        fake.host->drain();
    }
    EXPECT_EQ(saved.get().value, "/home/u/Downloads/a.md");
    // An empty list stands for a cancelled dialog and reaches the page as null, not as an error.
    EXPECT_TRUE(caller.call("plugin:dialog|save", json::object()).value.is_null());
    // With multiple set the value is an array; the single choices above and below arrive as plain
    // strings.
    EXPECT_EQ(caller.call("plugin:dialog|open", json{{"options", {{"multiple", true}}}}).value,
              json::array({"/a", "/b"}));
    EXPECT_EQ(caller.call("plugin:dialog|open", json{{"options", {{"directory", true}}}}, "main").value,
              "/pasta");
    EXPECT_EQ(caller.call("plugin:dialog|open", json::object()).error,
              "the chosen file is not on this computer");
    // Options that are not an object are refused before a dialog is shown, so this sixth call
    // leaves the count at five.
    EXPECT_FALSE(caller.call("plugin:dialog|save", json{{"options", "x"}}).ok);
    ASSERT_EQ(answers->requests.size(), 5u);
    // Includes the first call, which came from the worker thread.
    for (bool main : answers->on_main) {
        EXPECT_TRUE(main);
    }
}

TEST(DialogService, TheFolderPickerWaitsForTheMainThread) {
    auto answers = std::make_shared<Answers>(std::vector<vv::Result<std::vector<fs::path>>>{
        std::vector<fs::path>{"/home/u/projeto"}, std::vector<fs::path>{}});
    FakeApp fake;
    vv::fw::DialogService service(answers);
    // Runs the blocking call on a worker and drains here until it ends. The references it captures
    // stay valid because the future is ready before the lambda returns.
    auto pick = [&](std::optional<fs::path> start) {
        auto picked = std::async(std::launch::async, [&, start] {
            return service.pick_folder(fake.app, "Escolhe a pasta do projeto", "main", start);
        });
        while (picked.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready) {
            fake.host->drain();
        }
        return picked.get();
    };
    auto chosen = pick(fs::path("/tmp"));
    ASSERT_TRUE(chosen) << chosen.error();
    EXPECT_EQ(*chosen, fs::path("/home/u/projeto"));
    ASSERT_EQ(answers->requests.size(), 1u);
    EXPECT_EQ(answers->requests[0].kind, FileDialogRequest::Kind::open_folder);
    EXPECT_EQ(answers->requests[0].title, "Escolhe a pasta do projeto");
    EXPECT_EQ(answers->requests[0].folder, fs::path("/tmp"));
    EXPECT_TRUE(answers->on_main[0]);

    auto cancelled = pick(std::nullopt);
    ASSERT_TRUE(cancelled);
    // Cancelling is a success with nothing in it: the outer result holds a value, and the optional
    // inside is empty.
    EXPECT_FALSE(cancelled->has_value());
    // On the main thread it would wait for itself.
    EXPECT_FALSE(service.pick_folder(fake.app, "t", "main", std::nullopt));
}

} // namespace
