// The conversations of the memory benchmark (memorySwitches.mjs), seeded straight into the stand-in's store: six
// conversations of 20 messages whose replies are shaped as a model's (a heading, prose with bold and italic text,
// inline code, inline formulas and a link, nested and numbered lists, a quote, a Python block, a display formula and
// a small table), none repeating another (so every formula and block is typeset and highlighted once), and the
// conversation the sends go to, with the 4 KB replies scripted for them.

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

/**
 * Seeds the six conversations (their replies without the parts in `leftOut`), the one for the sends, and the thread
 * those sends make, already written (`sends` turns); answers them in that order.
 */
export function seedConversations(store, sends, leftOut = []) {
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
  }
  seeded.push(conversationAgo(store, "Envios", [opening], 30));
  const written = Array.from({ length: sends }, (_, index) => [sendPrompt(index), sendReply(index)]);
  seeded.push(conversationAgo(store, "Envios já escritos", [opening, ...written], 40));
  return seeded;
}
