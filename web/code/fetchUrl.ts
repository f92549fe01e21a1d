import { serverConfig, timeoutText } from "../foundation";
import type { AgentTool, ToolContext, ToolResult } from "./agentTypes";
import { cancelledByUserText } from "./agentTexts";
import { errorMessage } from "./errorMessage";
import { cutText, failure, textArg } from "./toolArgs";
import {
  badUrlText,
  credentialsInUrlText,
  emptyAnswerText,
  fetchCancelledText,
  fetchFailedText,
  fetchHttpErrorText,
  fetchOutsideListDetail,
  fetchRedirectOutsideListDetail,
  fetchSummary,
  localAddressText,
  opaqueRedirectText,
  redirectRefusedText,
  tooManyRedirectsText,
  truncatedMark,
} from "./toolTexts";

const timeLimitMs = 20_000;
const maxRedirects = 5;
export const keptPageChars = 20_000;
/** Raw bytes read of a page at most: far more than the kept text needs, even after tags are stripped. */
export const maxPageBytes = 4 * 1024 * 1024;

function serviceHost(): string {
  try {
    return new URL(serverConfig.serverUrl).hostname;
  } catch {
    return "";
  }
}

export const defaultFetchAllowlist: readonly string[] = [
  serviceHost(),
  "developer.mozilla.org",
  "docs.python.org",
  "nodejs.org",
  "en.cppreference.com",
  "*.readthedocs.io",
];

function bareHost(host: string): string {
  const lower = host.trim().toLowerCase();
  return lower.endsWith(".") ? lower.slice(0, -1) : lower;
}

/** Whether the host is on the list; "*.d" stands for d and every host under it. */
export function hostAllowed(host: string, allowlist: readonly string[]): boolean {
  const wanted = bareHost(host);
  return allowlist.some((raw) => {
    const entry = bareHost(raw);
    if (entry === "") return false;
    if (entry.startsWith("*.")) {
      const domain = entry.slice(2);
      return wanted === domain || wanted.endsWith(`.${domain}`);
    }
    return wanted === entry;
  });
}

function ipv4Parts(host: string): number[] | null {
  const match = /^(\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})$/.exec(host);
  if (!match) return null;
  const parts = match.slice(1).map(Number);
  return parts.every((part) => part <= 255) ? parts : null;
}

function isLocalIpv4([a, b]: number[]): boolean {
  if (a === undefined || b === undefined) return false;
  return (
    a === 0 ||
    a === 10 ||
    a === 127 ||
    (a === 169 && b === 254) ||
    (a === 172 && b >= 16 && b <= 31) ||
    (a === 192 && b === 168) ||
    (a === 100 && b >= 64 && b <= 127)
  );
}

/**
 * Loopback, private, link-local and unspecified addresses, and the "localhost" names. The URL parser has already
 * turned every IPv4 spelling (octal, hexadecimal, short forms) into dotted decimal.
 */
export function isLocalAddress(hostname: string): boolean {
  const host = bareHost(hostname);
  if (host === "localhost" || host.endsWith(".localhost")) return true;
  const v4 = ipv4Parts(host);
  if (v4) return isLocalIpv4(v4);
  if (!host.startsWith("[") || !host.endsWith("]")) return false;
  const v6 = host.slice(1, -1);
  if (v6 === "::" || v6 === "::1") return true;
  if (/^f[cd][0-9a-f]{0,2}:/.test(v6) || /^fe[89ab][0-9a-f]?:/.test(v6)) return true;
  const mapped = /^::ffff:([0-9a-f]{1,4}):([0-9a-f]{1,4})$/.exec(v6);
  if (mapped) {
    const high = parseInt(mapped[1] as string, 16);
    const low = parseInt(mapped[2] as string, 16);
    return isLocalIpv4([high >> 8, high & 255, low >> 8, low & 255]);
  }
  return false;
}

const entities: ReadonlyArray<[RegExp, string]> = [
  [/&nbsp;/g, " "],
  [/&amp;/g, "&"],
  [/&lt;/g, "<"],
  [/&gt;/g, ">"],
  [/&quot;/g, '"'],
  [/&#39;/g, "'"],
];

/** The readable text of an HTML page. */
export function htmlToText(html: string): string {
  let text = html
    .replace(/<script\b[^>]*>[\s\S]*?<\/script\s*>/gi, " ")
    .replace(/<style\b[^>]*>[\s\S]*?<\/style\s*>/gi, " ")
    .replace(/<!--[\s\S]*?-->/g, " ")
    .replace(/<\/(p|div|section|article|li|h[1-6]|tr|br)\s*>/gi, "\n")
    .replace(/<br\s*\/?>/gi, "\n")
    .replace(/<[^>]*>/g, " ");
  for (const [pattern, value] of entities) text = text.replace(pattern, value);
  return text
    .replace(/[ \t]+/g, " ")
    .replace(/\n{3,}/g, "\n\n")
    .trim();
}

/** Reads at most `maxBytes` of the body; `cut` tells whether more was left. */
async function readCapped(response: Response, maxBytes: number): Promise<{ text: string; cut: boolean }> {
  if (!response.body) return { text: await response.text(), cut: false };
  const reader = response.body.getReader();
  const decoder = new TextDecoder();
  let text = "";
  let bytes = 0;
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) return { text: text + decoder.decode(), cut: false };
      const room = maxBytes - bytes;
      if (value.length >= room) {
        text += decoder.decode(value.subarray(0, room));
        return { text, cut: true };
      }
      bytes += value.length;
      text += decoder.decode(value, { stream: true });
    }
  } finally {
    reader.cancel().catch(() => undefined);
  }
}

function untilAborted<T>(promise: Promise<T>, signal: AbortSignal): Promise<T> {
  if (signal.aborted) return Promise.reject(signal.reason as Error);
  return new Promise<T>((resolve, reject) => {
    const onAbort = () => reject(signal.reason as Error);
    signal.addEventListener("abort", onAbort, { once: true });
    promise.then(
      (value) => {
        signal.removeEventListener("abort", onAbort);
        resolve(value);
      },
      (error: unknown) => {
        signal.removeEventListener("abort", onAbort);
        reject(error instanceof Error ? error : new Error(String(error)));
      },
    );
  });
}

const isWebScheme = (url: URL) => url.protocol === "http:" || url.protocol === "https:";

export interface FetchUrlOptions {
  allowlist?: readonly string[];
  serverUrl?: string;
}

async function fetchPage(given: string, start: URL, ctx: ToolContext, options: Required<FetchUrlOptions>) {
  const controller = new AbortController();
  // The limit covers everything from here on, the user's time to answer included.
  const timer = setTimeout(() => controller.abort(new DOMException(timeoutText, "TimeoutError")), timeLimitMs);
  const onAbort = () => controller.abort(ctx.signal.reason);
  if (ctx.signal.aborted) onAbort();
  else ctx.signal.addEventListener("abort", onAbort, { once: true });
  try {
    let url = start;
    for (let hops = 0; ; hops++) {
      if (!hostAllowed(url.hostname, options.allowlist)) {
        // Pages of this computer and its network are never for the model, whoever answers the question.
        if (isLocalAddress(url.hostname)) return failure(localAddressText(url.hostname));
        const allowed = await untilAborted(
          ctx.confirm({
            kind: "fetch",
            summary: fetchSummary(url.href),
            detail: hops === 0 ? fetchOutsideListDetail : fetchRedirectOutsideListDetail,
          }),
          controller.signal,
        );
        if (!allowed) return failure(cancelledByUserText);
      }
      const response = await fetch(url.href, {
        headers: { "user-agent": `ZazuVedo/0.1 (+${options.serverUrl})` },
        redirect: "manual",
        credentials: "omit",
        signal: controller.signal,
      });
      if (response.type === "opaqueredirect") return failure(opaqueRedirectText(url.href));
      const location = response.headers.get("location");
      if (response.status >= 300 && response.status <= 399 && location !== null) {
        response.body?.cancel().catch(() => undefined);
        if (hops === maxRedirects) return failure(tooManyRedirectsText(given));
        let next: URL;
        try {
          next = new URL(location, url);
        } catch {
          return failure(redirectRefusedText(location));
        }
        if (!isWebScheme(next)) return failure(redirectRefusedText(next.protocol));
        if (next.username !== "" || next.password !== "") return failure(credentialsInUrlText);
        url = next;
        continue;
      }
      if (!response.ok) {
        response.body?.cancel().catch(() => undefined);
        return failure(fetchHttpErrorText(response.status, url.href));
      }
      const { text: raw, cut } = await readCapped(response, maxPageBytes);
      const text = /html/i.test(response.headers.get("content-type") ?? "") ? htmlToText(raw) : raw;
      if (text === "") return { output: emptyAnswerText };
      return {
        output: text.length > keptPageChars || cut ? `${cutText(text, keptPageChars)}\n${truncatedMark}` : text,
      };
    }
  } finally {
    clearTimeout(timer);
    ctx.signal.removeEventListener("abort", onAbort);
  }
}

/** The `fetch_url` tool over an allow-list (the default one unless given). */
export function createFetchUrlTool(options: FetchUrlOptions = {}): AgentTool {
  const settled: Required<FetchUrlOptions> = {
    allowlist: options.allowlist ?? defaultFetchAllowlist,
    serverUrl: options.serverUrl ?? serverConfig.serverUrl,
  };
  return {
    name: "fetch_url",
    description:
      "Vai buscar o conteúdo de um URL (http/https) e devolve o texto sem HTML. Útil para ler documentação ou páginas de referência. Fora dos domínios autorizados pede confirmação.",
    parameters: {
      type: "object",
      properties: { url: { type: "string", description: "O URL a ir buscar (http:// ou https://)." } },
      required: ["url"],
    },
    readOnly: true,
    async run(args, ctx): Promise<ToolResult> {
      const given = textArg(args, "url").trim();
      let url: URL;
      try {
        url = new URL(given);
      } catch {
        return failure(badUrlText);
      }
      if (!isWebScheme(url)) return failure(badUrlText);
      if (url.username !== "" || url.password !== "") return failure(credentialsInUrlText);
      try {
        return await fetchPage(given, url, ctx, settled);
      } catch (error) {
        return failure(ctx.signal.aborted ? fetchCancelledText : fetchFailedText(errorMessage(error)));
      }
    },
  };
}
