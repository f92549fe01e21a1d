// The Markdown answers of the chat benchmarks: sections of prose, inline and display math, code in two languages,
// lists, a table and quotes, repeated with the section's number worked into every formula and code block, so that
// no formula or block repeats and the renderer's caches give no free rides.

function section(n) {
  const a = (n % 9) + 2;
  const b = (n % 7) + 3;
  return [
    `## Parte ${n}: análise do caso ${n}`,
    "",
    `Neste passo a função cresce como $f_{${n}}(x) = ${a}x^{${b}} + \\sqrt{x + ${n}}$ e o erro fica abaixo de $\\varepsilon_{${n}} = 10^{-${b}}$. ` +
      `A razão é **simples**: cada termo *domina* o seguinte, e o custo total é de ${n * 3},${a} € por unidade — ver [a nota](https://exemplo.pt/nota/${n}) e a fonte [${(n % 12) + 1}].`,
    "",
    "$$",
    `\\int_0^{${a}} \\left( x^{${b}} + \\frac{${n}}{x + 1} \\right) dx = \\frac{${a}^{${b + 1}}}{${b + 1}} + ${n} \\ln(${a + 1})`,
    "$$",
    "",
    `- primeiro ponto do caso ${n}, com \`valor_${n}\` em código`,
    `- segundo ponto, com ~~um erro antigo~~ corrigido`,
    `  - um detalhe dentro do segundo ponto (${a} de ${b})`,
    `- [x] verificado no passo ${n}`,
    "",
    "```python",
    `def passo_${n}(valores: list[float]) -> float:`,
    `    """Soma ponderada do caso ${n}."""`,
    `    total = 0.0`,
    `    for i, v in enumerate(valores):`,
    `        total += v * ${a} / (i + ${b})  # peso ${n}`,
    `    return round(total, ${b})`,
    "```",
    "",
    "| Caso | Valor | Limite |",
    "|---|---:|---:|",
    `| ${n} | ${a * b},${n % 10} | ${b * 10} |`,
    `| ${n + 1} | ${a + b},${(n + 3) % 10} | ${a * 10} |`,
    "",
    "```ts",
    `export function limite${n}(x: number): number {`,
    `  return Math.min(x * ${a}, ${b * 100} + ${n});`,
    "}",
    "```",
    "",
    `> Resumo do caso ${n}: o valor estabiliza depois de ${a + b} iterações.`,
    "",
  ].join("\n");
}

/** An answer of at least `bytes` bytes of UTF-8. */
export function markdownAnswer(bytes) {
  const parts = [];
  let size = 0;
  for (let n = 1; size < bytes; n++) {
    const piece = section(n);
    parts.push(piece);
    size += Buffer.byteLength(piece) + 1;
  }
  return parts.join("\n");
}
