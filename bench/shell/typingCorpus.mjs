// What the typing benchmark (typing.mjs) types beside: the chat replies of its two shapes, and the saved transcript
// of a code session.

/** A reply of about 4 KB as the first typing bench seeded it: paragraphs with inline code and formulas, a code block after every fourth. */
export function plainReply(n) {
  const parts = [];
  for (let p = 0; Buffer.byteLength(parts.join("\n\n")) < 4000; p++) {
    const k = n * 100 + p;
    parts.push(
      `No passo ${k} a função \`calcula_${k}(x)\` devolve $f_{${k}}(x) = x^{${(k % 7) + 2}} + ${k}x$, e a soma ` +
        `$\\sum_{i=1}^{${k % 50 || 1}} i = ${((k % 50 || 1) * ((k % 50 || 1) + 1)) / 2}$ confirma o valor. ` +
        `Repara que \`lista[${k}]\` guarda o resultado intermédio, e que a derivada $f'(x) = ${(k % 7) + 2}x^{${(k % 7) + 1}}` +
        ` + ${k}$ mostra a taxa de variação em cada ponto do intervalo que estamos a estudar.`,
    );
    if (p % 4 === 3) parts.push(pythonBlock(k));
  }
  return parts.join("\n\n");
}

/**
 * A reply of about 4 KB as a model writes one: a heading, paragraphs each with bold text, inline code and an inline
 * formula, and a fenced code block after every third paragraph.
 */
export function richReply(n) {
  const parts = [`## Resposta ${n + 1}: o cálculo passo a passo`];
  for (let p = 0; Buffer.byteLength(parts.join("\n\n")) < 4000; p++) {
    const k = n * 100 + p;
    parts.push(
      `Neste passo, **o valor ${k}** sai de \`calcula_${k}(x)\`, que devolve $x^{${(k % 7) + 2}} + ${k}x$ para ` +
        `cada ponto do intervalo. Repara que **a derivada** fica em \`derivada_${k}\` e que o resultado ` +
        `intermédio se guarda antes de o somar aos anteriores, o que evita repetir o trabalho.`,
    );
    if (p % 3 === 2) parts.push(pythonBlock(k));
  }
  return parts.join("\n\n");
}

function pythonBlock(k) {
  return [
    "```python",
    `def calcula_${k}(x: float) -> float:`,
    `    """Passo ${k} do exemplo."""`,
    `    total = x ** ${(k % 7) + 2} + ${k} * x`,
    `    return round(total, ${k % 5})`,
    "```",
  ].join("\n");
}

/** A module of 40 lines, as it stands before and after the change of step `n`. */
function moduleVersions(n) {
  const lines = Array.from({ length: 40 }, (_, i) => `    valor_${i} = calcula(${n} + ${i})`);
  const before = ["def passo():", ...lines, "    return valor_0"].join("\n");
  lines[10] = `    valor_10 = calcula(${n} + 10) * 2`;
  lines[25] = `    valor_25 = max(0, calcula(${n} + 25))`;
  return { before, after: ["def passo():", ...lines, "    return valor_0 + valor_10"].join("\n") };
}

/**
 * The saved record of a code session of `steps` steps, each a task, three tool calls, a change to a file shown as a
 * diff, and the agent's answer (prose with inline code and a code block).
 */
export function codeSession(steps) {
  const items = [];
  for (let n = 0; n < steps; n++) {
    const path = `src/modulo_${n}.py`;
    const { before, after } = moduleVersions(n);
    items.push(
      { kind: "user", text: `Passo ${n + 1}: corrige o cálculo em ${path} e confirma com os testes.` },
      { kind: "tool", label: `Ler ${path}`, ok: true },
      { kind: "tool", label: `Procurar "calcula" em src`, ok: true },
      { kind: "mudanca", id: `m${n}`, caminho: path, antes: before, depois: after, revertida: false, turno: n },
      { kind: "tool", label: "Executar python -m pytest -q", ok: true },
      {
        kind: "assistant",
        text: [
          `Alterei \`${path}\`: **o valor 10** passa a ser o dobro e \`valor_25\` nunca fica negativo.`,
          "",
          "```python",
          `valor_10 = calcula(${n} + 10) * 2`,
          `valor_25 = max(0, calcula(${n} + 25))`,
          "```",
          "",
          `Os testes passam (${n + 12} testes, 0 falhas).`,
        ].join("\n"),
      },
    );
  }
  return { items, messages: [], at: Date.now() };
}
