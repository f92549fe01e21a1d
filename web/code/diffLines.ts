// The line diff that the approval and the review show.

export type DiffLineKind = "contexto" | "removida" | "adicionada";

export interface DiffLine {
  tipo: DiffLineKind;
  texto: string;
  /** Old 1-based line number; absent for added lines. */
  antes?: number;
  /** New 1-based line number; absent for removed lines. */
  depois?: number;
}

export interface DiffHunk {
  inicioAntes: number;
  inicioDepois: number;
  linhas: DiffLine[];
}

export interface DiffResult {
  blocos: DiffHunk[];
  adicionadas: number;
  removidas: number;
  /** The changed middle was too large to align line by line. */
  truncado: boolean;
  /** No line was added or removed. */
  semAlteracoes: boolean;
}

/** Above this many changed lines on either side the middle is shown whole instead of aligned. */
export const maxAlignedLines = 1_200;
const contextLines = 3;

function splitLines(text: string): string[] {
  if (text === "") return [];
  return (text.endsWith("\n") ? text.slice(0, -1) : text).split("\n");
}

/** Aligns the two middles by a longest common subsequence, preferring removals on ties. */
function alignMiddle(old: string[], neu: string[]): Array<["contexto" | "removida" | "adicionada", string]> {
  const rows = old.length + 1;
  const cols = neu.length + 1;
  // lcs[i * cols + j]: the subsequence length of old[i..] and neu[j..].
  const lcs = new Uint16Array(rows * cols);
  for (let i = old.length - 1; i >= 0; i--) {
    for (let j = neu.length - 1; j >= 0; j--) {
      lcs[i * cols + j] =
        old[i] === neu[j]
          ? (lcs[(i + 1) * cols + j + 1] ?? 0) + 1
          : Math.max(lcs[(i + 1) * cols + j] ?? 0, lcs[i * cols + j + 1] ?? 0);
    }
  }
  const out: Array<["contexto" | "removida" | "adicionada", string]> = [];
  let i = 0;
  let j = 0;
  while (i < old.length && j < neu.length) {
    const a = old[i] as string;
    const b = neu[j] as string;
    if (a === b) {
      out.push(["contexto", a]);
      i++;
      j++;
    } else if ((lcs[(i + 1) * cols + j] ?? 0) >= (lcs[i * cols + j + 1] ?? 0)) {
      out.push(["removida", a]);
      i++;
    } else {
      out.push(["adicionada", b]);
      j++;
    }
  }
  for (; i < old.length; i++) out.push(["removida", old[i] as string]);
  for (; j < neu.length; j++) out.push(["adicionada", neu[j] as string]);
  return out;
}

function hunksOf(lines: DiffLine[]): DiffHunk[] {
  const ranges: Array<[number, number]> = [];
  lines.forEach((line, index) => {
    if (line.tipo === "contexto") return;
    const start = Math.max(0, index - contextLines);
    const end = Math.min(lines.length - 1, index + contextLines);
    const last = ranges[ranges.length - 1];
    if (last && start <= last[1] + 1) last[1] = Math.max(last[1], end);
    else ranges.push([start, end]);
  });
  return ranges.map(([start, end]) => {
    const linhas = lines.slice(start, end + 1);
    return {
      inicioAntes: linhas.find((line) => line.antes !== undefined)?.antes ?? 1,
      inicioDepois: linhas.find((line) => line.depois !== undefined)?.depois ?? 1,
      linhas,
    };
  });
}

export function diffLines(oldText: string, newText: string): DiffResult {
  if (oldText === newText) return { blocos: [], adicionadas: 0, removidas: 0, truncado: false, semAlteracoes: true };
  const old = splitLines(oldText);
  const neu = splitLines(newText);
  let head = 0;
  while (head < old.length && head < neu.length && old[head] === neu[head]) head++;
  let tail = 0;
  while (
    tail < old.length - head &&
    tail < neu.length - head &&
    old[old.length - 1 - tail] === neu[neu.length - 1 - tail]
  ) {
    tail++;
  }
  const oldMiddle = old.slice(head, old.length - tail);
  const newMiddle = neu.slice(head, neu.length - tail);
  const truncado = oldMiddle.length > maxAlignedLines || newMiddle.length > maxAlignedLines;
  const middle = truncado
    ? [
        ...oldMiddle.map((text) => ["removida", text] as const),
        ...newMiddle.map((text) => ["adicionada", text] as const),
      ]
    : alignMiddle(oldMiddle, newMiddle);

  const lines: DiffLine[] = [];
  let before = 0;
  let after = 0;
  for (let k = 0; k < head; k++)
    lines.push({ tipo: "contexto", texto: old[k] as string, antes: ++before, depois: ++after });
  let adicionadas = 0;
  let removidas = 0;
  for (const [tipo, texto] of middle) {
    if (tipo === "contexto") lines.push({ tipo, texto, antes: ++before, depois: ++after });
    else if (tipo === "removida") {
      removidas++;
      lines.push({ tipo, texto, antes: ++before });
    } else {
      adicionadas++;
      lines.push({ tipo, texto, depois: ++after });
    }
  }
  for (let k = old.length - tail; k < old.length; k++) {
    lines.push({ tipo: "contexto", texto: old[k] as string, antes: ++before, depois: ++after });
  }
  return {
    blocos: hunksOf(lines),
    adicionadas,
    removidas,
    truncado,
    semAlteracoes: adicionadas === 0 && removidas === 0,
  };
}
