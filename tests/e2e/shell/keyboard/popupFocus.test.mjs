// A keyboard user on every screen of the real program, against the stand-in: on each screen of the table below, a
// walk with Tab finds every control that opens a popup (a menu, a list box, a popover, a dialog, a confirmation
// shown in place), opens it with Enter, and closes it with Escape, the driver's key actions only. Every popup takes
// the focus when it opens and gives it back to its opener when it closes; the walk also says which openers it met,
// so that a screen that lost its controls does not pass by saying nothing.

import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { advanceScriptedTask, createScriptedTask, scriptJpeg } from "../../../standin/lib/scriptedTask.mjs";
import { createSchedule, seedRun } from "../../../standin/lib/schedules.mjs";
import { addConversation } from "../../../standin/lib/store.mjs";
import { navigateInApp } from "../lib/appNavigation.mjs";
import { waitFor } from "../lib/webdriver.mjs";
import { codeScreen, scriptCodeTurns, shown } from "../code/lib/codeScreen.mjs";
import { openProject, startLayoutSession } from "../layout/layoutSession.mjs";
import { press, walkScreen } from "./keyboardWalk.mjs";

let standin;
let app;
let close;
const seeds = {};

const longReply = [
  "## Roteiro de três dias",
  "",
  ...Array.from(
    { length: 12 },
    (_, day) => `Dia ${day + 1}: um passeio pela cidade, um museu e um jantar perto do rio.`,
  ),
].join("\n\n");

function seed(store) {
  const group = store.id("g");
  store.groups.set(group, { id: group, name: "Viagens", memory: "" });
  ({ id: seeds.trip } = addConversation(store, {
    title: "Lisboa em três dias",
    exchanges: [
      ["Que faço em Lisboa?", longReply],
      ["E onde como?", "Na Baixa há muitas tascas. [1]"],
    ],
  }));
  const messages = [...store.messages.values()].filter((message) => message.conversationId === seeds.trip);
  const photo = store.id("f");
  store.files.set(photo, { id: photo, fileName: "mapa.jpg", mediaType: "image/jpeg", bytes: scriptJpeg });
  messages[0].content.push({ type: "image", mediaType: "image/jpeg", source: { kind: "file", fileId: photo } });
  messages[3].content.push({
    type: "citation",
    url: "https://exemplo.pt/tascas",
    title: "As tascas da Baixa",
    excerpt: "Onde comer na Baixa.",
    chunkId: "k1",
    index: 1,
  });
  const grouped = addConversation(store, { title: "Porto", exchanges: [["E o Porto?", "Também vale a pena."]] });
  store.conversations.get(grouped.id).groupId = group;

  seeds.task = createScriptedTask(store, { titulo: "Comprar auscultadores" });
  const schedule = createSchedule(store, {
    titulo: "Preço dos auscultadores",
    objetivo: "Vê o preço dos auscultadores.",
    cron: "0 9 * * *",
    fusoHorario: "Europe/Lisbon",
    sites: ["loja.exemplo.pt"],
  });
  seedRun(store, schedule.id, { resultado: "concluida", detalhe: "O preço não mudou." });
}

const clickText = (scope, label) =>
  waitFor(
    () =>
      app.execute(
        `const button = [...document.querySelectorAll(arguments[0] + " button")].find(
           (candidate) => candidate.textContent.trim() === arguments[1] && !candidate.disabled);
         button?.click();
         return button !== undefined;`,
        [scope, label],
      ),
    { timeoutMs: 20_000, message: `the button "${label}" in ${scope}` },
  );

const waitForSelector = (selector, timeoutMs = 20_000) => app.waitForElement(selector, { timeoutMs });

/** Sends the scripted task on to its next stage, once the card of the last one is answered. */
async function advanceTask(text) {
  await waitFor(
    () => {
      try {
        advanceScriptedTask(standin.store, seeds.task);
        return true;
      } catch {
        return false;
      }
    },
    { timeoutMs: 20_000, message: "the task ready for its next stage" },
  );
  await waitFor(
    () => app.execute(`return document.querySelector(".vn-work-reply")?.textContent.includes(arguments[0]);`, [text]),
    { timeoutMs: 20_000, message: `the task view showing "${text}"` },
  );
}

async function openConversation(id) {
  await navigateInApp(app, `/chat/${id}`);
  await waitForSelector(".vn-thread .vn-msg");
}

async function openSettingsSection(label) {
  if (!(await app.execute(`return document.querySelector("dialog.vn-preferences-dialog[open]") !== null;`))) {
    await navigateInApp(app, "/settings");
    await waitForSelector("dialog.vn-preferences-dialog[open] .vn-preferences-nav button");
  }
  await clickText(".vn-preferences-nav", label);
  await waitFor(
    () =>
      app.execute(`return document.querySelector(".vn-preferences-header h2")?.textContent === arguments[0];`, [label]),
    { message: `the settings section "${label}"` },
  );
  // Loaded sections draw their controls a moment later.
  await new Promise((resolve) => setTimeout(resolve, 600));
}

const taskKnown = [
  { opener: ".vn-work-thumb", opens: '[role="dialog"], dialog[open]' },
  { opener: ".vn-work-file-open, .vn-work-gallery-item", opens: "dialog[open]" },
  { opener: '.vn-work-file-actions button[aria-label^="Pré-visualizar"]', opens: "dialog[open]" },
];

const chatKnown = [
  { opener: 'button[aria-label="Vista de leitura"]', opens: '[role="dialog"]' },
  { opener: 'button[aria-label="Má resposta"]', opens: '[role="dialog"]' },
  { opener: ".vn-src-pill", opens: '[role="dialog"]' },
  { opener: ".vn-image-preview", opens: "dialog[open]" },
  { opener: '.vn-nav-item[title^="Artefactos"]', opens: '[role="dialog"]' },
  { opener: '.vn-nav-item[title^="Tarefas VornWork"]', opens: '[role="dialog"]' },
];

// The confirmations shown in place of the control that asks for them.
const confirmations = [
  { opener: ".vn-def-perigo > .vn-def-botao", opens: ".vn-def-confirmar" },
  { opener: ".vn-settings-danger-actions > .vn-settings-danger-btn", opens: '.vn-settings-danger > [tabindex="-1"]' },
  { opener: ".vn-work-sessions li > button[aria-label^='Apagar']", opens: ".vn-work-sessions-confirm" },
  { opener: ".vn-def-nota > .vn-def-link-perigo", opens: '.vn-def-nota > [tabindex="-1"]' },
];

/**
 * The screens walked, each put up as a user gets there, with the openers the walk must meet there (by a part of
 * their names) and the openers that do not say what they open.
 */
const screens = [
  {
    name: "the chat with a conversation open",
    show: () => openConversation(seeds.trip),
    meets: [
      "Ocultar menu lateral",
      "Partilhar conversa",
      '"Exportar"',
      "Opções da conversa",
      "Pesquisar",
      "Opções do grupo",
      '"Opções"',
      "Abrir menu da conta",
      "Abrir Imagem",
      "Exportar como documento",
      "Vista de leitura",
      "Má resposta",
      "Mais ações",
      "Ver todas as fontes",
      "Modelo",
      "Artefactos",
    ],
    known: chatKnown,
  },
  {
    name: "the chat's search",
    show: async () => {
      await clickText(".vn-sidebar .vn-nav", "Pesquisar");
      await waitForSelector(".vn-search-tudo");
    },
    meets: ["Atalho: Ctrl+K"],
    within: ".vn-sidebar",
    known: [{ opener: ".vn-search-tudo", opens: '[role="dialog"]' }],
    after: () => clickText(".vn-sidebar .vn-nav", "Pesquisar"),
  },
  {
    name: "work mode",
    show: async () => {
      await navigateInApp(app, "/work");
      await waitForSelector(".vn-work-modelos");
    },
    meets: ["Aprovação das ações", "Anexar e conectores", "Modelo"],
    within: ".vn-main",
    known: chatKnown,
  },
  {
    name: "the tasks dialog, its sessions",
    show: async () => {
      await clickText(".vn-sidebar", "Tarefas");
      await waitForSelector(".vn-work-tasks .vn-work-task-open");
    },
    meets: ["Registo de Comprar auscultadores"],
  },
  {
    name: "the tasks dialog, its schedules",
    show: async () => {
      await clickText(".vn-work-tabs", "Agendadas");
      await waitForSelector(".vn-work-sched-list li");
    },
    meets: ["Execuções"],
    after: () => press(app, "escape"),
  },
  {
    name: "the task view's plan review",
    show: async () => {
      await openConversation(seeds.task.conversationId);
      await waitForSelector(".vn-work-plan-review");
    },
    meets: ["Abrir o browser da tarefa"],
    known: taskKnown,
    within: ".vn-work-reply",
    after: () => clickText(".vn-work-plan-review", "Começar"),
  },
  {
    name: "the task view's approval",
    show: async () => {
      await advanceTask("Escolhi os auscultadores X200");
      await advanceTask("Adicionar ao carrinho");
      await waitForSelector(".vn-work-confirm");
    },
    meets: [],
    known: taskKnown,
    within: ".vn-work-reply",
    after: () => clickText(".vn-work-confirm", "Permitir"),
  },
  {
    name: "the task view's question",
    show: () => advanceTask("Qual é o código postal da entrega?"),
    meets: [],
    known: taskKnown,
    within: ".vn-work-reply",
    after: () => clickText(".vn-work-reply", "1000-001"),
  },
  {
    name: "the task view's take-over",
    show: () => advanceTask("Inicia sessão na loja para pagar."),
    meets: ["Abrir o browser da tarefa em ecrã inteiro (precisa de ti)"],
    known: taskKnown,
    within: ".vn-work-reply",
  },
  {
    name: "the task view's result and files",
    show: async () => {
      seeds.task.controlo = null;
      await advanceTask("Encomenda feita");
      await waitForSelector(".vn-work-files");
    },
    meets: ["Exportar", "Pré-visualizar fatura.pdf", "Repetir esta tarefa"],
    known: taskKnown,
    within: ".vn-work-reply",
  },
  {
    name: "the code screen",
    show: async () => {
      await openProject(app);
    },
    meets: ["Modelo", "Nível de raciocínio", "Agentes por pedido", "Abrir menu da conta", "Rever alterações"],
  },
  {
    name: "the code screen's approval in its review pane",
    show: async () => {
      await scriptCodeTurns(standin, [
        { toolCalls: [{ id: "w1", name: "write_file", arguments: { path: "notas.txt", content: "olá\n" } }] },
        { text: "Escrito." },
      ]);
      await codeScreen(() => app).sendTask("Escreve uma nota.");
      await waitForSelector(`${shown} .vn-code-approve`);
    },
    meets: ["Rever alterações"],
    // The review pane's toggle sits in the title bar.
    within: `${shown}, .vn-window-chrome`,
    after: async () => {
      await clickText(`${shown} .vn-code-approve-actions`, "Aprovar");
      await waitForSelector(`${shown} .vn-code-change-preview`);
    },
  },
  {
    name: "the settings dialog's sections",
    sections: [
      "Perfil",
      "Personalização",
      "Aparência",
      "Notificações",
      "Ligações",
      "VornWork",
      "Conta",
      "Segurança",
      "Utilização",
      "Os teus dados",
      "Ajuda e informação",
      "Esta aplicação",
    ],
    within: ".vn-preferences-main",
    meets: [
      "Estilo de resposta",
      "Modelo por omissão",
      "Esquecer tudo",
      "Tipo de letra",
      "Mais opções de Forja antiga",
      "Ligar Notas da Equipa",
      "Outro serviço",
      "Apagar a sessão",
      "Apagar a minha conta",
      "Apagar…",
    ],
    known: [
      ...confirmations,
      // The services that ask for a key; the others open the service's own page in the browser.
      {
        opener: 'button[aria-label="Ligar Notas da Equipa"], button[aria-label="Ligar Forja"]',
        opens: ".vn-lig-modal",
      },
      { opener: ".vn-lig-personalizado", opens: ".vn-lig-modal" },
    ],
  },
  {
    name: "the library",
    show: async () => {
      await press(app, "escape");
      await navigateInApp(app, "/library");
      await waitForSelector(".vn-lib-item");
    },
    meets: ["Ocultar menu lateral", "Abrir menu da conta"],
  },
];

before(async () => {
  ({ standin, app, close } = await startLayoutSession({ prefix: "vv-popup-focus-", seed }));
  // The quiet check a few seconds after start offers the update; its notice goes with "Agora não".
  await app.click(await app.waitForElement(".vn-atualizacao .vn-atualizacao-secundaria", { timeoutMs: 30_000 }));
});

after(() => close?.());

const log = process.env.VADIVARI_WALK_LOG ? (line) => console.log(line) : undefined;

/**
 * Puts a screen up; once that fails the screens after it, which the story builds on, are skipped. A screen whose
 * popups are at fault does not stop the others.
 */
let unreachable = null;
async function reach(name, show, t) {
  if (unreachable) {
    t.skip(`after "${unreachable}" could not be reached`);
    return false;
  }
  try {
    await show();
    return true;
  } catch (error) {
    unreachable = name;
    await app?.screenshot(`popup-focus-${name}`).catch(() => undefined);
    throw error;
  }
}

describe("every popup of every screen, with the keyboard alone", { timeout: 600_000 }, () => {
  for (const screen of screens) {
    it(screen.name, async (t) => {
      const faults = [];
      const met = [];
      const walks = screen.sections
        ? screen.sections.map((label) => ({ label, show: () => openSettingsSection(label) }))
        : [{ label: null, show: screen.show }];
      for (const walk of walks) {
        if (!(await reach(walk.label ?? screen.name, walk.show, t))) return;
        const result = await walkScreen(app, { known: screen.known ?? [], within: screen.within, log });
        const where = walk.label ? `${walk.label}: ` : "";
        faults.push(...result.faults.map((fault) => where + fault));
        met.push(...result.openers);
      }
      if (screen.after && !(await reach(`after ${screen.name}`, screen.after, t))) return;
      const missed = screen.meets.filter((part) => !met.some((name) => name.includes(part)));
      assert.deepEqual({ faults, missed }, { faults: [], missed: [] }, `openers met: ${met.join(", ")}`);
    });
  }
});
