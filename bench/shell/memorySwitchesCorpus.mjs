// The conversations of the memory benchmark (memorySwitches.mjs), seeded straight into the stand-in's store: six
// conversations of 20 messages whose replies are shaped as a model's (a heading, prose with bold and italic text,
// inline code, inline formulas and a link, nested and numbered lists, a quote, a Python block, a display formula and
// a small table), none repeating another (so every formula and block is typeset and highlighted once), and the
// conversation the sends go to, with the 4 KB replies scripted for them.

import {
  advanceScriptedTask,
  answerScriptedTask,
  commandScriptedTask,
  createScriptedTask,
  decideScriptedTask,
  scriptJpeg,
  scriptPdf,
} from "../../tests/standin/lib/scriptedTask.mjs";
import { addConversation } from "../../tests/standin/lib/store.mjs";

/** Messages per seeded conversation (half the user's, half the replies). */
export const messagesPerConversation = 20;

/** The parts of a seeded reply, in their order; the benchmark can leave any of them out. */
export const replyParts = ["heading", "prose", "list", "numbered", "code", "formula", "table", "quote"];

function seededReplyParts(conversation, turn) {
  const n = conversation * 100 + turn;
  return {
    heading: [`## Passo ${turn + 1} da conversa ${conversation + 1}`],
    prose: [
      `A função $f_{${n}}(x) = x^{${turn + 2}} + ${n}x$ cresce depressa; a derivada é $f'(x) = ${turn + 2}x^{${turn + 1}} + ${n}$.`,
      `Com **${n} pontos** e a opção \`passo_${n}\` ligada, o resultado fica em _${n * 3} ms_ ([notas ${n}](https://exemplo.pt/notas/${n})).`,
    ],
    list: [
      `- primeiro, ler os dados de \`entrada_${n}.csv\``,
      `  - as colunas \`a_${n}\` e \`b_${n}\``,
      `  - sem as linhas vazias (${n % 7} de cada 100)`,
      `- depois, somar as colunas (${n} linhas)`,
      `- por fim, guardar em [relatório ${n}](https://exemplo.pt/relatorio/${n})`,
    ],
    numbered: [
      `1. Abrir o ficheiro \`passo_${n}.py\`.`,
      `2. Correr os testes com **${turn + 3}** casos.`,
      `3. Confirmar que o total é ${n * 2}.`,
    ],
    code: [
      "```python",
      `def passo_${n}(valores: list[float]) -> float:`,
      `    """Soma ponderada do passo ${n}."""`,
      `    total = sum(v * ${turn + 1} for v in valores)`,
      `    return total / ${n}`,
      "```",
    ],
    formula: [
      "$$",
      `\\int_0^{${turn + 1}} t^{${conversation + 2}} \\, dt = \\frac{${turn + 1}^{${conversation + 3}}}{${conversation + 3}}`,
      "$$",
    ],
    table: [
      "| Coluna | Linhas | Tempo |",
      "|---|---:|---|",
      `| \`a_${n}\` | ${n * 7} | ${n * 3} ms |`,
      `| \`b_${n}\` | ${n * 5} | **${n * 2} ms** |`,
      `| total | ${n * 12} | ${n * 5} ms |`,
    ],
    quote: [`> Nota ${n}: os valores acima foram arredondados a duas casas decimais.`],
  };
}

/** One seeded reply, without the parts in `leftOut`. */
function seededReply(conversation, turn, leftOut) {
  const parts = seededReplyParts(conversation, turn);
  return replyParts
    .filter((part) => !leftOut.includes(part))
    .map((part) => parts[part].join("\n"))
    .join("\n\n");
}

/** What the `index`th send says. */
export function sendPrompt(index) {
  return `Pedido ${index + 1}: explica a parte seguinte.`;
}

/** A reply of about 4 KB for the `index`th send: sections of prose, formulas and code, unlike every other. */
export function sendReply(index) {
  const sections = [];
  for (let part = 0; sections.join("\n\n").length < 4000; part++) {
    const n = index * 10 + part;
    sections.push(
      [
        `### Parte ${part + 1} da resposta ${index + 1}`,
        "",
        `O valor esperado é $E[X_{${n}}] = \\sum_{k=1}^{${n + 2}} k\\,p_k$, e a variância $\\sigma^2 = ${n}$.`,
        `A tabela \`dados_${n}\` tem ${n * 7} linhas; as **colunas** relevantes são \`a_${n}\` e \`b_${n}\`.`,
        "",
        "```javascript",
        `function media${n}(valores) {`,
        `  return valores.reduce((soma, v) => soma + v * ${part + 1}, 0) / valores.length;`,
        "}",
        "```",
        "",
        `$$\\frac{d}{dx}\\left(x^{${n + 1}}\\right) = ${n + 1}x^{${n}}$$`,
      ].join("\n"),
    );
  }
  return sections.join("\n\n").slice(0, 4096);
}

function conversationAgo(store, title, turns, minutesAgo) {
  const at = new Date(Date.now() - minutesAgo * 60_000).toISOString();
  return { ...addConversation(store, { title, exchanges: turns, at }), title };
}

const opening = ["Vamos começar.", "Combinado: diz o que precisas."];

function addFile(store, fileName, mediaType, bytes) {
  const id = store.id("f");
  store.files.set(id, {
    id,
    fileName,
    mediaType,
    bytes,
    ...(mediaType.startsWith("image/") ? {} : { documentId: `doc-${id}` }),
  });
  return id;
}

/**
 * The chat's other blocks on a seeded conversation's messages, each of its own: every question carries a photo and
 * a PDF, every reply sources, an offer of a document and a generated image.
 */
function addBlocks(store, { messageIds }, conversation) {
  for (const [index, id] of messageIds.entries()) {
    const message = store.messages.get(id);
    const n = conversation * 100 + index;
    if (message.role === "user") {
      const photo = addFile(store, `foto_${n}.jpg`, "image/jpeg", scriptJpeg);
      const pdf = addFile(store, `dados_${n}.pdf`, "application/pdf", scriptPdf(`Dados ${n}`));
      message.content.push(
        { type: "image", mediaType: "image/jpeg", source: { kind: "file", fileId: photo } },
        { type: "file", fileId: pdf, fileName: `dados_${n}.pdf`, mediaType: "application/pdf" },
      );
      continue;
    }
    const image = addFile(store, `imagem_${n}.jpg`, "image/jpeg", scriptJpeg);
    message.content[0].text += `\n\n[[documento:pdf:Relatório ${n}]]`;
    message.text = message.content[0].text;
    message.content.push(
      ...[1, 2].map((index) => ({
        type: "citation",
        url: `https://exemplo.pt/fonte/${n}/${index}`,
        title: `Fonte ${index} do passo ${n}`,
        excerpt: `O excerto ${index} que sustenta o passo ${n}.`,
        chunkId: `chunk-${n}-${index}`,
        index,
      })),
      { type: "image", mediaType: "image/jpeg", source: { kind: "file", fileId: image } },
    );
  }
}

/**
 * Seeds the six conversations (their replies without the parts in `leftOut`; with `blocks`, the chat's other blocks
 * on every message), the one for the sends, and the thread those sends make, already written (`sends` turns);
 * answers them in that order.
 */
export function seedConversations(store, sends, leftOut = [], { blocks = false } = {}) {
  const seeded = [];
  for (let conversation = 0; conversation < 6; conversation++) {
    const turns = [];
    for (let turn = 0; turn < messagesPerConversation / 2; turn++) {
      turns.push([
        `Pergunta ${turn + 1} da conversa ${conversation + 1}: como se faz o passo seguinte?`,
        seededReply(conversation, turn, leftOut),
      ]);
    }
    seeded.push(conversationAgo(store, `Conversa ${conversation + 1}`, turns, 10 + conversation));
    if (blocks) addBlocks(store, seeded.at(-1), conversation);
  }
  seeded.push(conversationAgo(store, "Envios", [opening], 30));
  const written = Array.from({ length: sends }, (_, index) => [sendPrompt(index), sendReply(index)]);
  seeded.push(conversationAgo(store, "Envios já escritos", [opening, ...written], 40));
  return seeded;
}

/**
 * A conversation whose reply carries a service-run task taken to its end: the plan answered, its steps with a
 * screenshot, an approval, a question and a take-over, and the result with its two files.
 */
function finishedTask(store, titulo) {
  const task = createScriptedTask(store, { titulo });
  answerScriptedTask(store, task, { texto: "Sim, avança.", perguntaId: task.question.id });
  advanceScriptedTask(store, task);
  advanceScriptedTask(store, task);
  decideScriptedTask(store, task, { action: "approve", ticket: task.pending.id });
  advanceScriptedTask(store, task);
  answerScriptedTask(store, task, { texto: "1000-001", perguntaId: task.question.id });
  advanceScriptedTask(store, task);
  commandScriptedTask(store, task, { tipo: "devolver" }, { controlador: "agente" });
  advanceScriptedTask(store, task);
  const messageIds = [...store.messages.values()]
    .filter((message) => message.conversationId === task.conversationId)
    .map((message) => message.id);
  return { id: task.conversationId, messageIds, title: titulo };
}

/** Seeds six conversations, each followed by a finished service-run task in the task view; answers them in order. */
export function seedTaskConversations(store) {
  return Array.from({ length: 6 }, (_, index) => finishedTask(store, `Tarefa ${index + 1}`));
}
