// The shop's own script. "Adicionar ao carrinho" asks the server, so the fixture's log counts every click that
// ran; "Ver parceiro" navigates from script to the partner site, which a task may not be allowed to visit.
const carrinho = document.getElementById("carrinho");

document.getElementById("adicionar")?.addEventListener("click", async () => {
  const answer = await fetch("/api/carrinho", { method: "POST" });
  const { artigos } = await answer.json();
  carrinho.textContent = `Artigos no carrinho: ${artigos}`;
});

document.getElementById("parceiro")?.addEventListener("click", () => {
  location.assign("https://outro.example/");
});

// What a page can reach of the program: a task page must find neither the app's bridge nor its message
// handler. It tries both with a command that would end the task, so a test sees any way through.
const ponte = document.getElementById("ponte");
if (ponte) {
  const reached = [];
  if (typeof window.__VADIVARI_NATIVE__?.invoke === "function") {
    reached.push("ponte");
    window.__VADIVARI_NATIVE__.invoke("work_stop", {}).catch(() => {});
  }
  const handler = window.webkit?.messageHandlers?.vadivari;
  if (handler) {
    reached.push("canal");
    try {
      Promise.resolve(handler.postMessage(JSON.stringify({ kind: "invoke", cmd: "work_stop", args: {} }))).catch(
        () => {},
      );
    } catch {
      // Refused at once: nothing reached.
    }
  }
  ponte.textContent = reached.length === 0 ? "Ponte nativa: ausente" : `Ponte nativa: ${reached.join(" e ")}`;
}
