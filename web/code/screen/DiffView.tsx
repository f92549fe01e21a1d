import { useMemo, useState } from "react";
import { diffLines, type DiffHunk } from "../diffLines";
import { diffTooLargeText, noChangesText, showAllLinesText, showLessText } from "./codeScreenTexts";

export type DiffViewProps = { caminho: string; antes: string; depois: string; maxLinhas?: number };

/** The first `max` lines: whole hunks, the last one cut. */
function firstLines(hunks: readonly DiffHunk[], max: number): DiffHunk[] {
  const out: DiffHunk[] = [];
  let left = max;
  for (const hunk of hunks) {
    if (left <= 0) break;
    out.push(hunk.linhas.length <= left ? hunk : { ...hunk, linhas: hunk.linhas.slice(0, left) });
    left -= hunk.linhas.length;
  }
  return out;
}

function DiffPath({ caminho }: { caminho: string }) {
  const cut = caminho.lastIndexOf("/");
  return (
    <span className="vn-diff-path" title={caminho}>
      {cut >= 0 ? <span className="vn-diff-pasta">{caminho.slice(0, cut + 1)}</span> : null}
      <span className="vn-diff-nome">{caminho.slice(cut + 1)}</span>
    </span>
  );
}

export function DiffView({ caminho, antes, depois, maxLinhas = 60 }: DiffViewProps) {
  const diff = useMemo(() => diffLines(antes, depois), [antes, depois]);
  const [all, setAll] = useState(false);
  const total = diff.blocos.reduce((sum, hunk) => sum + hunk.linhas.length, 0);
  const cut = total > maxLinhas;
  const shown = cut && !all ? firstLines(diff.blocos, maxLinhas) : diff.blocos;

  if (diff.semAlteracoes) {
    return (
      <div className="vn-diff">
        <div className="vn-diff-head">
          <DiffPath caminho={caminho} />
          <span className="vn-diff-nada">{noChangesText}</span>
        </div>
      </div>
    );
  }
  return (
    <div className="vn-diff">
      <div className="vn-diff-head">
        <DiffPath caminho={caminho} />
        <span className="vn-diff-stat">
          {diff.adicionadas > 0 ? <span className="vn-diff-add">+{diff.adicionadas}</span> : null}
          {diff.removidas > 0 ? <span className="vn-diff-del">−{diff.removidas}</span> : null}
        </span>
      </div>
      {diff.truncado ? <div className="vn-diff-aviso">{diffTooLargeText}</div> : null}
      <div className="vn-diff-corpo">
        {shown.map((hunk, h) => (
          <div key={`${hunk.inicioAntes}:${hunk.inicioDepois}`}>
            {h > 0 ? <div className="vn-diff-salto">⋯</div> : null}
            {hunk.linhas.map((line, l) => (
              <div
                key={l}
                className={
                  line.tipo === "adicionada"
                    ? "vn-diff-linha is-add"
                    : line.tipo === "removida"
                      ? "vn-diff-linha is-del"
                      : "vn-diff-linha"
                }
              >
                <span className="vn-diff-num">{line.antes ?? ""}</span>
                <span className="vn-diff-num">{line.depois ?? ""}</span>
                <span className="vn-diff-marca">
                  {line.tipo === "adicionada" ? "+" : line.tipo === "removida" ? "−" : " "}
                </span>
                <span className="vn-diff-texto">{line.texto === "" ? " " : line.texto}</span>
              </div>
            ))}
          </div>
        ))}
      </div>
      {cut ? (
        <button type="button" className="vn-diff-mais" onClick={() => setAll(!all)}>
          {all ? showLessText : showAllLinesText(total)}
        </button>
      ) : null}
    </div>
  );
}
