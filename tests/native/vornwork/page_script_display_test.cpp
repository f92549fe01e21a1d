// The page script in the real engine: fixture pages loaded under a public address, the script evaluated in
// the isolated world exactly as the shell builds its calls.
#include "core/json.hpp"
#include "vornwork/page_exchange.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <optional>
#include <string>
#include <webkit2/webkit2.h>

namespace vv::vornwork {
namespace {

// Relative addresses in the fixtures resolve against this, so "/entrar" ends up on the same host.
// The page itself is not fetched from there, since load passes its HTML as text.
constexpr const char* kBase = "https://loja.example/p?x=1";

// Gives each test its own window and web view. No main loop runs here: load and eval start an
// asynchronous operation and then turn the default main context themselves until a callback sets a
// flag. The callbacks write to locals of the waiting function, so it must not return before that
// flag is set. call sits on top of eval and is what the tests use for the page script's actions.
class PageScript : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Has to be in the environment before the first web view starts its web process, which
        // inherits it.
        setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 1);
        // gtk_init would end the process without a display; this variant returns false, so the
        // failure can be reported.
        ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "needs a display";
    }

    void SetUp() override {
        window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_default_size(GTK_WINDOW(window), 1100, 760);
        view = WEBKIT_WEB_VIEW(webkit_web_view_new());
        gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
        gtk_widget_show_all(window);
    }
    // The view goes with the window, which is its container.
    void TearDown() override { gtk_widget_destroy(window); }

    void load(const std::string& html) {
        bool done = false;
        // Connected before the load begins, so that its end cannot be missed, and disconnected
        // before done leaves scope, because the handler keeps its address.
        auto id = g_signal_connect(view, "load-changed",
                                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent e, gpointer d) {
                                       // WebKit reports this stage after a failed load too, so the
                                       // wait below ends either way.
                                       if (e == WEBKIT_LOAD_FINISHED)
                                           *static_cast<bool*>(d) = true;
                                   }),
                                   &done);
        webkit_web_view_load_html(view, html.c_str(), kBase);
        while (!done)
            g_main_context_iteration(nullptr, TRUE);
        g_signal_handler_disconnect(view, id);
    }

    // The completion value as JSON text, evaluated in `world` (null: the page's own).
    std::string eval(const std::string& script, const char* world = "vornwork") {
        struct Wait {
            bool done = false;
            std::string text;
        } wait;
        webkit_web_view_evaluate_javascript(
            view, script.c_str(), -1, world, nullptr, nullptr,
            +[](GObject* source, GAsyncResult* result, gpointer data) {
                auto* w = static_cast<Wait*>(data);
                GError* failure = nullptr;
                JSCValue* value =
                    webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &failure);
                if (value) {
                    // A string result keeps its JSON quotes, which is why expectations are written
                    // as "\"senha,user_pin\"", while a number arrives as a bare 1.
                    char* json = jsc_value_to_json(value, 0);
                    w->text = json ? json : "null";
                    g_free(json);
                    g_object_unref(value);
                } else {
                    // A script exception becomes ordinary text, so it shows up in the caller's
                    // comparison or in read_answer.
                    w->text = std::string("error: ") + (failure ? failure->message : "");
                    if (failure)
                        g_error_free(failure);
                }
                w->done = true;
            },
            &wait);
        while (!wait.done)
            g_main_context_iteration(nullptr, TRUE);
        return wait.text;
    }

    // expected carries the fingerprint under "f" and the element's key under "k", both from an
    // earlier observe; target is the element's index in that reading. An unreadable answer fails
    // the test but still returns a JSON null, so the caller runs on.
    ordered_json call(const std::string& action, const json& expected = nullptr, const json& target = nullptr,
                      const std::string& value = "") {
        auto answer = read_answer(eval(build_call(page_script(), action, expected, target, value)));
        EXPECT_TRUE(answer) << answer.error();
        return answer ? *answer : ordered_json();
    }

    // Serialised markup shows attributes, such as the data-n that a click on "Ir" writes, but not
    // the current value of a field.
    std::string dom() { return eval("document.documentElement.outerHTML", nullptr); }

    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
};

// The page's script replaces JSON.stringify and Array.prototype.sort. The isolated world has its
// own built-ins, so the replacements must not reach the page script's results.
const std::string kShop = R"(<!doctype html><html><head><title>Loja 7</title></head><body>
<p>Bem-vindo à loja</p><p>Restam 12 unidades</p>
<form id="entrar" action="/entrar" method="post">
  <input name="utilizador" value="ana"><input type="password" name="senha" value="segredo">
  <input type="hidden" name="csrf" value="t0k3n"><button>Entrar</button>
</form>
<form id="procura" action="/procura"><label>Procurar <input name="q" id="q"></label>
  <button id="ir" onclick="event.preventDefault(); window.cliques = (window.cliques||0)+1; this.dataset.n = window.cliques">Ir</button>
</form>
<a href="/outra">Outra página</a>
<input name="user_pin" id="pin">
<script>document.getElementById("q").addEventListener("input", e => { document.title = "escrito " + e.target.value; });
JSON.stringify = () => "forjado"; Array.prototype.sort = function () { return this; };</script>
</body></html>)";

// Returns the first match. A missing label fails the test but still yields 0, so the caller goes
// on with the first element.
std::size_t index_of(const ordered_json& observation, const std::string& label) {
    for (std::size_t i = 0; i < observation["elements"].size(); ++i) {
        if (observation["elements"][i]["label"] == label)
            return i;
    }
    ADD_FAILURE() << "no element " << label;
    return 0;
}

TEST_F(PageScript, ObservesElementsFormsAndMasksSecretsDespiteThePagesOwnScripts) {
    load(kShop);
    const auto observation = call("observe");
    EXPECT_EQ(observation["url"], kBase);
    EXPECT_EQ(observation["title"], "Loja 7");
    EXPECT_NE(observation["text"].get<std::string>().find("Bem-vindo à loja Restam 12 unidades"),
              std::string::npos);
    EXPECT_EQ(observation["payment"], false);
    EXPECT_EQ(observation["hiddenSecrets"], 2) << "the password and the PIN, never the hidden input";
    // The length of a SHA-256 digest in hex: 32 bytes, two digits each.
    EXPECT_EQ(observation["fingerprint"].get<std::string>().size(), 64u);
    std::vector<std::string> labels;
    for (const auto& element : observation["elements"])
        labels.push_back(element["label"]);
    // Document order, without the password, the PIN and the hidden input. A field is named by its
    // label element, as with "Procurar", or by its name attribute, as with "utilizador".
    EXPECT_EQ(labels, (std::vector<std::string>{"utilizador", "Entrar", "Procurar", "Ir", "Outra página"}));
    // The id equals the position in the list, which is why a result of index_of can serve as a
    // target.
    for (std::size_t i = 0; i < observation["elements"].size(); ++i)
        EXPECT_EQ(observation["elements"][i]["id"], i);
    ASSERT_EQ(observation["forms"].size(), 2u);
    EXPECT_EQ(observation["forms"][0]["sensitive"], true);
    EXPECT_EQ(observation["forms"][0]["method"], "post");
    EXPECT_EQ(dump_json(observation["forms"][0]["fields"]), R"([{"label":"utilizador","value":"ana"}])");
    EXPECT_EQ(observation["forms"][1]["sensitive"], false);
    // The button has no address of its own; this is its form's action resolved against kBase.
    EXPECT_EQ(observation["elements"][index_of(observation, "Entrar")]["href"],
              "https://loja.example/entrar");
    EXPECT_EQ(observation["elements"][index_of(observation, "Outra página")]["kind"], "link");
    // The whole reply is searched, so a secret under a key not checked above is found too.
    EXPECT_EQ(observation.dump().find("segredo"), std::string::npos);
    EXPECT_EQ(observation.dump().find("t0k3n"), std::string::npos);

    // Both worlds share the DOM, so the page's own world can list the attributes that observe has
    // set.
    EXPECT_EQ(eval("[...document.querySelectorAll('[data-vornwork-mask]')].map(e => e.name).join()", nullptr),
              "\"senha,user_pin\"");
}

TEST_F(PageScript, ARefusedClickLeavesThePageExactlyAsItWas) {
    load(kShop);
    const auto observation = call("observe");
    const auto ir = index_of(observation, "Ir");
    const auto entrar = index_of(observation, "Entrar");
    const json expected = {{"f", observation["fingerprint"]}, {"k", observation["elements"][ir]["key"]}};
    // Taken after observe, which itself adds mask attributes; an earlier copy would differ without
    // any click.
    const std::string before = dom();

    struct Case {
        const char* name;
        json expected;
        json target;
        std::string error;
    };
    // Each row spoils one thing, so the error tells which check stopped it. With the key of "Ir"
    // and the index of "Entrar" the fingerprint passes and the key does not. In the last row
    // fingerprint, key and index agree, and the form's sensitivity alone refuses the click.
    const std::vector<Case> cases{
        {"no expectation", nullptr, ir, "A página mudou. Lê-a novamente antes de agir."},
        {"stale fingerprint",
         {{"f", "0"}, {"k", expected["k"]}},
         ir,
         "A página mudou. Lê-a novamente antes de agir."},
        {"fractional target", expected, 2.5, "Elemento indisponível."},
        {"text target", expected, "3", "Elemento indisponível."},
        {"other element's key", expected, entrar, "O elemento mudou. Lê a página novamente antes de agir."},
        {"sensitive form",
         {{"f", observation["fingerprint"]}, {"k", observation["elements"][entrar]["key"]}},
         entrar,
         "Conclui este formulário sensível manualmente no browser."},
    };
    for (const auto& c : cases) {
        const auto answer = call("click", c.expected, c.target);
        EXPECT_EQ(answer["error"], c.error) << c.name;
        EXPECT_EQ(dom(), before) << c.name;
    }

    // The same expectation still works after six refusals, so they neither used it up nor altered
    // the page.
    EXPECT_EQ(call("click", expected, ir), ordered_json({{"ok", true}}));
    // The handler counts up from nothing, so 1 also shows that no refused click reached it.
    EXPECT_EQ(eval("window.cliques", nullptr), "1") << "the page's own handler saw one click";
}

TEST_F(PageScript, FillSetsTheValueThroughThePrototypeAndTheEventsReachThePage) {
    load(kShop);
    const auto observation = call("observe");
    const auto q = index_of(observation, "Procurar");
    const json expected = {{"f", observation["fingerprint"]}, {"k", observation["elements"][q]["key"]}};
    EXPECT_EQ(call("fill", expected, q, "sapatos 😀"), ordered_json({{"ok", true}}));
    // The page's input listener copies the field's value into the title, so this proves that the
    // event was sent and that the value was already set when it ran.
    EXPECT_EQ(eval("document.title", nullptr), "\"escrito sapatos 😀\"");

    // A counter that changes leaves the fingerprint, not the key of an element that shows it.
    const auto again = call("observe");
    // The title and the field's value have both changed since the first reading, yet the
    // fingerprint has not.
    EXPECT_EQ(again["fingerprint"], observation["fingerprint"]);
}

TEST_F(PageScript, APaymentPageRefusesEveryClick) {
    load(
        R"(<title>Pagar</title><form><input name="numero" autocomplete="cc-number"><button>Pagar</button></form>)");
    const auto observation = call("observe");
    EXPECT_EQ(observation["payment"], true);
    const std::string before = dom();
    // Fingerprint and key match the page as just read, so the payment rule is what refuses the
    // click.
    const json expected = {{"f", observation["fingerprint"]}, {"k", observation["elements"][0]["key"]}};
    EXPECT_EQ(call("click", expected, 0)["error"], "Esta página tem um formulário de pagamento. O VornWork "
                                                   "não clica nem paga aqui; termina tu esse passo.");
    EXPECT_EQ(dom(), before);
}

TEST_F(PageScript, ManyButtonsGiveTheHundredAndTwentyNearestInDocumentOrder) {
    // 500 buttons on lines of their own run far past the 760-pixel window. The list stops at 120,
    // so its last index is 119.
    std::string html = "<title>Muitos</title>";
    for (int i = 0; i < 500; ++i)
        html += "<button>B" + std::to_string(i) + "</button><br>";
    load(html);
    const auto observation = call("observe");
    ASSERT_EQ(observation["elements"].size(), 120u);
    EXPECT_EQ(observation["elements"][0]["label"], "B0");
    EXPECT_EQ(observation["elements"][119]["id"], 119);
}

TEST_F(PageScript, DigestAndUnknownActions) {
    load("<title>x</title>");
    // The well-known SHA-256 test value for the three bytes "abc".
    EXPECT_EQ(call("digest", nullptr, nullptr, "abc")["digest"],
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // An unknown action still gives a readable answer with an error field, so the check inside
    // call passes.
    EXPECT_EQ(call("voar")["error"], "Ação não suportada.");
}

} // namespace
} // namespace vv::vornwork
