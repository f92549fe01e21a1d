// The Vorn Code screen in the real program, driven through WebDriver against the stand-in: a folder is approved
// through the test build's scripted folder dialog, a task typed in the composer makes the scripted model propose an
// edit that shows as a diff and is approved, the file changes on disk and is undone from the review pane, a command
// runs once approved and its step and output reach the transcript and the model, and after the program starts again
// the session is back in the rail with its transcript.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, realpathSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe } from "node:test";
import { pageFinders } from "../lib/finders.mjs";
import { createSandbox } from "../lib/sandbox.mjs";
import { signIn } from "../lib/session.mjs";
import { startServiceStandin } from "../lib/standin.mjs";
import { storySteps } from "../lib/steps.mjs";
import { launchApp, waitFor } from "../lib/webdriver.mjs";
import { codeScreen, scriptCodeTurns, shown } from "./lib/codeScreen.mjs";

let standin;
let home;
let app;
let project;
let notes;

const step = storySteps("code-screen", { app: () => app, standin: () => standin, recent: 10 });
const { texts, waitForText, buttonByText } = pageFinders(() => app);
const { sendTask, openCodePage } = codeScreen(() => app);

before(async () => {
  standin = await startServiceStandin();
  home = createSandbox("vv-shell-code-screen-");
  project = join(realpathSync(home.root), "projeto");
  mkdirSync(project, { recursive: true });
  notes = join(project, "notas.txt");
  writeFileSync(notes, "olá\nsegunda linha\n");
  execFileSync("git", ["init", "-q", "-b", "trabalho"], { cwd: project });
  // A branch has a name once it has a commit.
  const who = ["-c", "user.name=Teste", "-c", "user.email=teste@exemplo.pt"];
  execFileSync("git", [...who, "commit", "-q", "--allow-empty", "-m", "início"], { cwd: project });
  // The scripted folder dialog chooses the project once.
  app = await launchApp({ sandbox: home, env: { VADIVARI_TEST_DIALOG: JSON.stringify([project]) } });
});

after(async () => {
  await app?.invoke("token_clear").catch(() => undefined);
  await app?.close();
  home?.remove();
  await standin?.close();
});

describe("the Vorn Code screen in the real program", { timeout: 300_000 }, () => {
  step("signs in and approves a folder through the folder dialog", async () => {
    await signIn(app);
    await openCodePage();
    await app.click(await app.find(`${shown} .vn-project-open`));
    await waitForText(".vn-code-wordmark", "projeto", "the project's name in the top bar");
    await waitForText(".vn-code-branch", "trabalho", "the Git branch");
    assert.deepEqual(await app.invoke("code_project_approved", { root: project }), { ok: true, value: true });
  });

  step("shows the scripted edit as a diff and writes it once approved", async () => {
    await scriptCodeTurns(standin, [
      {
        toolCalls: [
          { id: "e1", name: "edit_file", arguments: { path: "notas.txt", old_string: "olá", new_string: "olá mundo" } },
        ],
      },
      { text: "Editado." },
    ]);
    await sendTask("Acrescenta mundo à primeira linha.");
    await app.waitForElement(`${shown} .vn-code-approve .vn-diff`, { timeoutMs: 20_000 });
    assert.deepEqual(await texts(`${shown} .vn-code-approve-head`), ["Aplicar alteração?"]);
    const lines = await texts(`${shown} .vn-code-approve .vn-diff-linha.is-add .vn-diff-texto`);
    assert.deepEqual(lines, ["olá mundo"]);
    assert.equal(readFileSync(notes, "utf8"), "olá\nsegunda linha\n", "nothing is written before the approval");
    await app.click(await buttonByText(`${shown} .vn-code-approve-actions`, "Aprovar"));
    await waitForText(`${shown} .vn-code-asst`, "Editado.", "the model's answer after the edit");
    assert.equal(readFileSync(notes, "utf8"), "olá mundo\nsegunda linha\n");
  });

  step("undoes the change from the review pane", async () => {
    const undo = await buttonByText(`${shown} .vn-code-change-preview`, "Desfazer alteração");
    await app.click(undo);
    await waitFor(() => readFileSync(notes, "utf8") === "olá\nsegunda linha\n", { message: "the file put back" });
    await waitForText(`${shown} .vn-change-file small`, "Desfeita", "the change marked undone");
  });

  step("runs an approved command and puts its step in the transcript", async () => {
    const from = (await (await fetch(`${standin.url}/__standin/code/turns`)).json()).requests.length;
    await scriptCodeTurns(standin, [
      { toolCalls: [{ id: "b1", name: "bash", arguments: { command: "cat notas.txt" } }] },
      { text: "A primeira linha diz olá." },
    ]);
    await sendTask("Mostra o ficheiro.");
    await waitForText(`${shown} .vn-code-approve-head`, "Executar comando?", "the command's approval");
    assert.deepEqual(await texts(`${shown} .vn-code-approve-sum`), ["cat notas.txt"]);
    await app.click(await buttonByText(`${shown} .vn-code-approve-actions`, "Aprovar"));
    await waitForText(`${shown} .vn-code-asst`, "A primeira linha diz olá.", "the answer after the command");
    const steps = await texts(`${shown} .vn-code-tool`);
    assert.ok(steps.includes("✓$ cat notas.txt"), `the command's step: ${JSON.stringify(steps)}`);
    const { requests } = await (await fetch(`${standin.url}/__standin/code/turns`)).json();
    const output = requests[from + 1].messages.findLast((message) => message.role === "tool");
    assert.match(output.content, /^olá\nsegunda linha\n\[exit 0\]$/);
  });

  step("has the session back after the program starts again", async () => {
    // More than one save period, so the last answer is stored.
    await new Promise((resolve) => setTimeout(resolve, 1_000));
    await app.close();
    app = await launchApp({ sandbox: home });
    await app.waitForElement(".vn-composer-input", { timeoutMs: 20_000 });
    await openCodePage();
    const entry = await waitFor(
      async () => {
        for (const button of await app.findAll(`${shown} .vn-app-rail button.vn-nav-item`)) {
          if ((await app.command("GET", `/element/${button}/attribute/title`)) === project) return button;
        }
        return false;
      },
      { message: "the session in the rail" },
    );
    await app.click(entry);
    await waitForText(`${shown} .vn-code-user`, "Acrescenta mundo à primeira linha.", "the first task");
    await waitForText(`${shown} .vn-code-asst`, "A primeira linha diz olá.", "the last answer");
    assert.deepEqual(await texts(`${shown} .vn-code-mudanca > summary > span`), ["Desfeita"]);
  });
});
