// The task view in Chromium against the stand-in's scripted task: from the plan review through an approval, a
// question and a take-over of the live browser (frames painted, typed text sent) to the result and its files.

import assert from "node:assert/strict";
import { join } from "node:path";
import { after, before, it } from "node:test";
import { fileURLToPath } from "node:url";
import { STANDIN_TOKEN, startStandin } from "../../../standin/server.mjs";
import { startTestPage } from "../chat/lib/testPage.mjs";
import { launchChromium } from "../lib/chromium.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const WAIT = { timeout: 20_000 };

let standin;
let site;
let browser;

before(async () => {
  standin = await startStandin();
  site = await startTestPage(join(here, "pages/taskViewPage.tsx"), { serviceUrl: standin.url, title: "Tarefa" });
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await site?.close();
  await standin?.close();
});

async function control(path, method = "POST") {
  const answer = await fetch(standin.url + path, {
    method,
    headers: { "content-type": "application/json" },
    body: "{}",
  });
  assert.equal(answer.status, 200, await answer.clone().text());
  return answer.json();
}

it("follows the scripted task from plan review to its result and files, with the live view and a take-over", async () => {
  const seeded = await control("/__standin/work/tarefas");
  const advance = () => control(`/__standin/work/tarefas/${seeded.taskId}/avancar`);
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1000, height: 900 });
  await page.goto(site.url);
  await page.evaluate(
    ([url, token, id]) => window.taskViewTest.open(url, token, id),
    [standin.url, STANDIN_TOKEN, seeded.taskId],
  );
  const view = page.locator(".vn-work-reply");

  // Plan review: the plan is shown in the card, not as a list above it.
  await view.getByText("Revê o plano antes de eu começar.").waitFor(WAIT);
  assert.equal(await view.locator(".vn-work-plan").count(), 0);
  await view.getByRole("button", { name: "Começar" }).click();
  await view.getByText("Resposta enviada.").waitFor(WAIT);

  await advance();
  await view.getByText("Escolhi os auscultadores X200").waitFor(WAIT);
  await view.getByText("Passo 2 de 3").waitFor(WAIT);

  await advance();
  const approval = view.locator(".vn-work-confirm");
  await approval.waitFor(WAIT);
  await view.getByText("À espera de ti").waitFor(WAIT);
  await approval.getByRole("button", { name: "Permitir" }).click();
  await approval.waitFor({ state: "detached", ...WAIT });

  await advance();
  await view.getByText("Qual é o código postal da entrega?").waitFor(WAIT);
  await view.getByRole("button", { name: "1000-001" }).click();
  await view.locator(".vn-work-question").waitFor({ state: "detached", ...WAIT });

  await advance();
  const takeover = view.locator(".vn-work-takeover");
  await takeover.getByText("O agente precisa de ti em loja.exemplo.pt").waitFor(WAIT);
  await takeover.getByRole("button", { name: "Entrar" }).click();
  const live = page.locator(".vn-work-viewer .vn-work-live");
  await live.waitFor(WAIT);
  const frame = live.locator('img[src^="data:image/jpeg;base64,"]');
  await frame.first().waitFor(WAIT);
  assert.ok(await frame.first().evaluate((image) => image.complete && image.naturalWidth > 0));
  await live.getByText("Estás a controlar").first().waitFor(WAIT);
  await live.getByLabel("Escrever no browser").fill("Ana");
  await live.getByRole("button", { name: "Enviar" }).click();
  await page.waitForFunction(
    async ([url, id]) => (await (await fetch(`${url}/__standin/work/tarefas/${id}`)).json()).entradas.length > 0,
    [standin.url, seeded.taskId],
    WAIT,
  );
  const { entradas } = await (await fetch(`${standin.url}/__standin/work/tarefas/${seeded.taskId}`)).json();
  assert.ok(JSON.stringify(entradas).includes("Ana"), JSON.stringify(entradas));
  await live.getByRole("button", { name: "Devolver ao agente" }).click();
  await page.locator(".vn-work-viewer").getByRole("button", { name: "Fechar" }).click();

  await advance();
  await view.getByText("Concluída").waitFor(WAIT);
  await view.locator(".vn-work-result").getByText("Comprei os auscultadores X200").waitFor(WAIT);
  await view.getByText("fatura.pdf").waitFor(WAIT);
  await view.getByText("notas.md").waitFor(WAIT);
  await view.getByRole("group", { name: "Resultado" }).waitFor(WAIT);
  assert.equal(await view.getByRole("button", { name: "Parar tarefa" }).count(), 0);
  await page.close();
});
