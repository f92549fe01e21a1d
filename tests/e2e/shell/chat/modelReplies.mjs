// Replies of the shape a model writes them, for a long conversation read in the real program: a heading, paragraphs
// with inline formulas, display formulas, a code block after every other paragraph and a small table. No formula or
// block repeats another, so each is typeset and highlighted on its own.

import { addConversation } from "../../../standin/lib/store.mjs";

function codeBlock(k) {
  return [
    "```python",
    `def passo_${k}(valores: list[float]) -> float:`,
    `    """Média ponderada do passo ${k}."""`,
    `    pesos = [i + ${k % 9} for i in range(len(valores))]`,
    `    return sum(v * p for v, p in zip(valores, pesos)) / sum(pesos)`,
    "```",
  ].join("\n");
}

function table(n) {
  return [
    "| passo | valor | erro |",
    "|---|---|---|",
    ...[1, 2, 3].map((row) => `| ${row} | ${(n * 3 + row) * 1.5} | ${(row / (n + 2)).toFixed(3)} |`),
  ].join("\n");
}

/** The `n`th reply (from 0), of about 3 KB. */
export function modelReply(n) {
  const parts = [`## ${n + 1}. O integral do passo ${n + 1}`];
  for (let p = 0; p < 6; p++) {
    const k = n * 10 + p;
    parts.push(
      `Para o termo ${k}, a função $f_{${k}}(x) = x^{${(k % 5) + 2}} + ${k}x$ tem derivada ` +
        `$f_{${k}}'(x) = ${(k % 5) + 2}x^{${(k % 5) + 1}} + ${k}$, e o valor médio no intervalo ` +
        `$[0, ${(k % 4) + 1}]$ fica perto de $${(k * 1.25).toFixed(2)}$, como a tabela confirma mais abaixo.`,
    );
    if (p % 2 === 1) {
      parts.push(
        `$$\n\\int_0^{${(k % 4) + 1}} x^{${(k % 5) + 2}} \\, dx = \\frac{${(k % 4) + 1}^{${(k % 5) + 3}}}{${(k % 5) + 3}}\n$$`,
      );
    }
    if (p % 2 === 0) parts.push(codeBlock(k));
  }
  parts.push(table(n));
  return parts.join("\n\n");
}

/** Seeds a conversation of `replies` exchanges of such replies; answers its id. */
export function addModelConversation(store, title, replies = 30) {
  const exchanges = Array.from({ length: replies }, (_, n) => [
    `Pergunta ${n + 1}: e o passo seguinte?`,
    modelReply(n),
  ]);
  return addConversation(store, { title, exchanges }).id;
}
