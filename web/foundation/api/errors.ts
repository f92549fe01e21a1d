/** The JSON body the service may send with a failure; every member may be missing. */
export type ServerErrorBody = {
  error?: string | { message?: string; code?: string };
  code?: string;
};

/** Fixed texts by server error code. */
export const mensagensDeErro: Readonly<Record<string, string>> = Object.freeze({
  export_too_large: "Esta conversa é demasiado longa para PDF. Exporta-a em Markdown ou JSON.",
  rate_limited: "Demasiados pedidos seguidos. Espera um pouco e tenta de novo.",
});

export const noAnswerText = "O servidor não respondeu. Tenta de novo.";

/** The plain error of every request answered 401 (the session is signed out first). */
export const sessionExpiredText = "sessão expirada — autoriza o dispositivo outra vez";

/** What a call throws for an answer outside 200..299 that it checks. */
export class ErroDoServidor extends Error {
  readonly status: number;
  readonly code: string | undefined;

  constructor(message: string, status: number, code?: string) {
    super(message);
    this.name = "ErroDoServidor";
    this.status = status;
    this.code = code;
  }
}

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null;
}

/** The server's error code: the top-level `code`, else `error.code`. */
export function codigoDeErro(body: unknown): string | undefined {
  if (!isObject(body)) return undefined;
  if (typeof body.code === "string") return body.code;
  const error = body.error;
  if (isObject(error) && typeof error.code === "string") return error.code;
  return undefined;
}

function serverMessage(body: unknown): string | undefined {
  if (!isObject(body)) return undefined;
  const error = body.error;
  if (typeof error === "string") return error;
  if (isObject(error) && typeof error.message === "string") return error.message;
  return undefined;
}

/**
 * The sentence shown for a failed answer. `body` is the parsed JSON body, or undefined when the body was missing or
 * not JSON.
 */
export function mensagemDeErro(body: unknown, status: number): string {
  const message = serverMessage(body);
  if (message !== undefined && message.trim() !== "") return message;
  const code = codigoDeErro(body);
  if (code !== undefined && Object.hasOwn(mensagensDeErro, code)) return mensagensDeErro[code] ?? noAnswerText;
  if (status >= 500 || !isObject(body)) return noAnswerText;
  if (status === 429) return mensagensDeErro.rate_limited ?? noAnswerText;
  return `HTTP ${status}`;
}

/** Builds the error of a failed answer; a body that cannot be read as JSON counts as no body. */
export async function erroDaResposta(response: Response): Promise<ErroDoServidor> {
  let body: unknown;
  try {
    body = await response.json();
  } catch {
    body = undefined;
  }
  return new ErroDoServidor(mensagemDeErro(body, response.status), response.status, codigoDeErro(body));
}

/**
 * The text a view shows for a failure: the error's own message when it has one, else `fallback`. A lost connection
 * (fetch's TypeError) counts as having no message, so the engine's English text never reaches the user.
 */
export function userFacingMessage(error: unknown, fallback: string): string {
  if (error instanceof TypeError) return fallback;
  const message = error instanceof Error ? error.message : typeof error === "string" ? error : "";
  return message.trim() === "" ? fallback : message;
}
