import { ChevronDown, SquareTerminal } from "lucide-react";
import { pageHost, shortUrl } from "../format";
import type { StepData } from "../records";
import { formatFileSize } from "../files/fileKinds";
import { commandDuration, shortCommand } from "./activityFormat";
import { commandTexts, exitCode, searchResultsLabel } from "./activityTexts";
import { ExternalLink } from "./ExternalLink";
import { Favicon } from "./Favicon";

export type StepDataViewProps = { dados: StepData; onAbrirFicheiro?: (id: string) => void };

const LIST_MAX = 5;

type Rec = Record<string, unknown>;

function str(value: unknown): string {
  return typeof value === "string" ? value : "";
}

function num(value: unknown): number | null {
  return typeof value === "number" && Number.isFinite(value) ? value : null;
}

function records(value: unknown): Rec[] {
  return Array.isArray(value)
    ? value.filter((item): item is Rec => typeof item === "object" && item !== null && !Array.isArray(item))
    : [];
}

function CommandView({ dados }: { dados: StepData }) {
  const comando = str(dados.comando);
  const first = comando.split("\n")[0] ?? "";
  const title = dados.linguagem === "python" && first.startsWith("python3 <<") ? "python" : `$ ${first}`;
  const code = num(dados.codigo);
  let state = "";
  if (dados.tempoEsgotado === true) state = commandTexts.timedOut;
  else if (code === 0) state = commandTexts.ok;
  else if (code !== null) state = exitCode(code);
  const duration = num(dados.duracaoMs);
  const saida = str(dados.saida);
  return (
    <details className="vn-work-cmd" data-erro={code !== null && code !== 0 ? "true" : undefined}>
      <summary>
        <SquareTerminal size={14} aria-hidden="true" />
        <code>{title}</code>
        {state ? <span className="vn-work-cmd-estado">{state}</span> : null}
        {duration !== null ? <span className="vn-work-cmd-estado">{commandDuration(duration)}</span> : null}
        <ChevronDown size={14} className="vn-work-step-chevron" aria-hidden="true" />
      </summary>
      <pre className="vn-work-code" tabIndex={0} aria-label={commandTexts.body}>
        {`${shortCommand(comando)}\n\n${saida || commandTexts.noOutput}`}
      </pre>
      {dados.truncado === true ? <small>{commandTexts.cut}</small> : null}
    </details>
  );
}

/** The details of a finished tool call: a command, a search, a page, library results or files. */
export function StepDataView({ dados, onAbrirFicheiro }: StepDataViewProps) {
  switch (dados.tipo) {
    case "comando":
      return <CommandView dados={dados} />;
    case "pesquisa": {
      const results = records(dados.resultados).slice(0, LIST_MAX);
      if (results.length === 0) return null;
      return (
        <ul className="vn-work-results" aria-label={searchResultsLabel(str(dados.consulta))}>
          {results.map((result, index) => {
            const url = str(result.url);
            const host = pageHost(url);
            return (
              <li key={index}>
                <Favicon url={url} />
                <ExternalLink url={url}>{str(result.titulo) || host}</ExternalLink>
                <span>{host}</span>
              </li>
            );
          })}
        </ul>
      );
    }
    case "pagina": {
      const url = str(dados.url);
      return (
        <p className="vn-work-page">
          <Favicon url={url} />
          <ExternalLink url={url}>{str(dados.titulo) || shortUrl(url)}</ExternalLink>
          <span>{shortUrl(url, 30)}</span>
        </p>
      );
    }
    case "biblioteca": {
      const results = records(dados.resultados).slice(0, LIST_MAX);
      if (results.length === 0) return null;
      return (
        <ul className="vn-work-results">
          {results.map((result, index) => {
            const page = result.pagina;
            const hasPage = typeof page === "number" || (typeof page === "string" && page !== "");
            return <li key={index}>{str(result.titulo) + (hasPage ? `, p. ${String(page)}` : "")}</li>;
          })}
        </ul>
      );
    }
    case "ficheiros": {
      const files = records(dados.ficheiros);
      if (files.length === 0) return null;
      return (
        <ul className="vn-work-results vn-work-created">
          {files.map((file, index) => {
            const id = str(file.id);
            const nome = str(file.nome);
            const size = num(file.tamanho);
            return (
              <li key={id || index}>
                {onAbrirFicheiro && id ? (
                  <button type="button" onClick={() => onAbrirFicheiro(id)}>
                    {nome}
                  </button>
                ) : (
                  <span>{nome}</span>
                )}
                {size !== null ? <span>{formatFileSize(size)}</span> : null}
              </li>
            );
          })}
        </ul>
      );
    }
    default:
      return null;
  }
}
