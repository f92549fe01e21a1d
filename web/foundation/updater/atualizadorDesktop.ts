import { clientHeaderName, desktopClientHeader } from "../api/clientHeader";
import { channel, invoke, isInsideShell } from "../bridge";
import type { AtualizacaoEncontrada, BackendDeAtualizacao, ProgressoDaAtualizacao } from "./EstadoDaAtualizacao";

const checkTimeoutMs = 30_000;

type JsonRecord = Record<string, unknown>;

function isRecord(value: unknown): value is JsonRecord {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/**
 * One message of the shell's download channel: {event: "Started", data: {contentLength}}, {event: "Progress",
 * data: {chunkLength}} or {event: "Finished"}. Anything else is no progress.
 */
export function progressoDoCanal(message: unknown): ProgressoDaAtualizacao | null {
  if (!isRecord(message)) return null;
  const data = isRecord(message.data) ? message.data : {};
  switch (message.event) {
    case "Started": {
      const length = data.contentLength;
      return typeof length === "number" && Number.isFinite(length) && length > 0
        ? { tipo: "inicio", total: length }
        : { tipo: "inicio" };
    }
    case "Progress": {
      const length = data.chunkLength;
      return typeof length === "number" && Number.isFinite(length) && length >= 0
        ? { tipo: "parte", tamanho: length }
        : null;
    }
    case "Finished":
      return { tipo: "fim" };
    default:
      return null;
  }
}

/** The check's answer: null, or the found update's resource id, version and release notes. */
function atualizacaoDaResposta(answer: unknown): AtualizacaoEncontrada | null {
  if (answer === null || answer === undefined) return null;
  if (!isRecord(answer) || typeof answer.version !== "string" || typeof answer.rid !== "number") {
    throw new Error("Resposta inválida do serviço de atualizações.");
  }
  const rid = answer.rid;
  const found: AtualizacaoEncontrada = {
    version: answer.version,
    async downloadAndInstall(onProgress) {
      const onEvent = await channel((message) => {
        const progresso = progressoDoCanal(message);
        if (progresso) onProgress(progresso);
      });
      await invoke("plugin:updater|download_and_install", { rid, onEvent });
    },
  };
  if (typeof answer.body === "string") found.body = answer.body;
  return found;
}

/** The manager's backend inside the desktop shell: its updater and process services. */
export const atualizadorDesktop: BackendDeAtualizacao = Object.freeze({
  ativo: () => isInsideShell(),
  async procurar() {
    const answer = await invoke("plugin:updater|check", {
      timeout: checkTimeoutMs,
      headers: [[clientHeaderName, desktopClientHeader]],
    });
    return atualizacaoDaResposta(answer);
  },
  async reiniciar() {
    await invoke("plugin:process|restart", {});
  },
});
