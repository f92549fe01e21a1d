import type { EstadoDaAtualizacao } from "./EstadoDaAtualizacao";

export const signatureFailedText = "A atualização não passou a verificação de assinatura e não foi instalada.";
export const checkFailedText = "Não foi possível procurar atualizações. Verifica a ligação e tenta novamente.";
export const installFailedText = "Não foi possível instalar a atualização. Tenta novamente mais tarde.";
export const restartFailedText = "Não foi possível reiniciar. Fecha e volta a abrir o VadiVari.";
export const reopensByItselfText = "A app fecha e volta a abrir sozinha.";

function errorText(error: unknown): string {
  if (typeof error === "string") return error;
  if (typeof error === "object" && error !== null) {
    const message = (error as { message?: unknown }).message;
    if (typeof message === "string") return message;
  }
  return "";
}

/** The user's wording of a failed check or installation; a bad signature is told as such. */
export function mensagemDeAtualizacao(error: unknown, operacao: "verificar" | "instalar"): string {
  const text = errorText(error).toLowerCase();
  if (text.includes("signature") || text.includes("minisign")) return signatureFailedText;
  return operacao === "verificar" ? checkFailedText : installFailedText;
}

/** The share of a download in whole percent, at most 100. */
export function percentagem(recebido: number, total: number): number {
  return Math.min(100, Math.floor((recebido / total) * 100));
}

/** "A descarregar a versão x…", with the percentage once the length is known. */
export function textoDeDescarga(estado: { versao: string; recebido: number; total?: number }): string {
  const base = `A descarregar a versão ${estado.versao}…`;
  return estado.total ? `${base} ${percentagem(estado.recebido, estado.total)} %` : base;
}

/** The status line of the settings block; null when there is nothing to say. */
export function textoDoEstado(estado: EstadoDaAtualizacao, windows: boolean): string | null {
  switch (estado.fase) {
    case "a-verificar":
      return estado.silenciosa ? null : "A procurar atualizações…";
    case "em-dia":
      return `Tens a versão mais recente (${estado.versaoAtual}).`;
    case "disponivel":
      return `Há uma versão nova: ${estado.versao}.`;
    case "a-descarregar":
      return textoDeDescarga(estado);
    case "a-instalar":
      return windows ? `A instalar… ${reopensByItselfText}` : "A instalar…";
    case "pronta":
      return `A versão ${estado.versao} está instalada. Reinicia o VadiVari para a usar.`;
    case "erro":
      return estado.mensagem;
    case "inativa":
      return null;
  }
}
