import { afterEach, describe, expect, it, vi } from "vitest";

import { recordingFetch, scriptedStream } from "../foundation/testing";
import type { ConfirmRequest, ToolContext } from "./agentTypes";
import { createFetchUrlTool, defaultFetchAllowlist, hostAllowed, htmlToText, isLocalAddress } from "./fetchUrl";

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

function ctxFor(answer = true, controller = new AbortController()) {
  const asked: ConfirmRequest[] = [];
  const ctx: ToolContext = {
    cwd: "/p",
    signal: controller.signal,
    confirm: (request) => {
      asked.push(request);
      return Promise.resolve(answer);
    },
  };
  return { ctx, asked };
}

const tool = createFetchUrlTool({ allowlist: ["docs.test", "*.exemplo"], serverUrl: "https://servico.test" });

describe("hostAllowed", () => {
  const list = ["docs.test", " *.Exemplo. ", ""];
  it.each<[string, boolean]>([
    ["docs.test", true],
    ["DOCS.test.", true],
    ["a.docs.test", false],
    ["exemplo", true],
    ["docs.exemplo", true],
    ["a.b.exemplo", true],
    ["badexemplo", false],
    ["", false],
  ])("%j is %s", (host, allowed) => {
    expect(hostAllowed(host, list)).toBe(allowed);
  });

  it("the default list starts with the service's own host and has six entries", () => {
    expect(defaultFetchAllowlist).toHaveLength(6);
    expect(defaultFetchAllowlist[0]).toBe(new URL(__VADIVARI_SERVICE_URL__).hostname);
  });
});

describe("isLocalAddress", () => {
  it.each<[string, boolean]>([
    ["http://127.0.0.1/", true],
    ["http://127.1/", true],
    ["http://0x7f000001/", true],
    ["http://localhost:8080/", true],
    ["http://app.localhost/", true],
    ["http://10.2.3.4/", true],
    ["http://172.16.0.1/", true],
    ["http://172.32.0.1/", false],
    ["http://192.168.1.1/", true],
    ["http://169.254.169.254/latest", true],
    ["http://0.0.0.0/", true],
    ["http://[::1]/", true],
    ["http://[fe80::1]/", true],
    ["http://[fd00::2]/", true],
    ["http://[::ffff:127.0.0.1]/", true],
    ["http://[2001:db8::1]/", false],
    ["http://8.8.8.8/", false],
    ["https://docs.test/", false],
  ])("%s is %s", (url, local) => {
    expect(isLocalAddress(new URL(url).hostname)).toBe(local);
  });
});

describe("htmlToText", () => {
  it.each<[string, string]>([
    ["<p>a</p><p>b</p>", "a\n b"],
    ["x<script>var a = '<p>';</script>y", "x y"],
    ["<STYLE>p{}</STYLE>a<!-- <p>não</p> -->b", "a b"],
    ["a<br>b<br/>c<br />d", "a\nb\nc\nd"],
    ["<h1>T</h1>\n\n\n\n<li>x</li>", "T\n\n x"],
    ["&amp;lt; &lt;&gt; &quot;a&quot; &#39;b&#39;&nbsp;c", "< <> \"a\" 'b' c"],
    ["  <b>a</b> \t <i>b</i>  ", "a b"],
  ])("%j reads %j", (html, text) => {
    expect(htmlToText(html)).toBe(text);
  });
});

describe("fetch_url", () => {
  it.each<[string, string]>([
    ["ftp://docs.test/x", "URL inválido: tem de começar por http:// ou https://"],
    ["file:///etc/passwd", "URL inválido: tem de começar por http:// ou https://"],
    ["docs.test/x", "URL inválido: tem de começar por http:// ou https://"],
    ["https://eu:segredo@docs.test/", "URL inválido: não pode levar credenciais."],
    [
      "http://169.254.169.254/latest/meta-data",
      "URL recusado: 169.254.169.254 é um endereço local ou de uma rede privada, que o Vorn Code não visita.",
    ],
    [
      "http://[::1]:5432/",
      "URL recusado: [::1] é um endereço local ou de uma rede privada, que o Vorn Code não visita.",
    ],
  ])("%s is refused without a request or a question", async (url, output) => {
    const fake = recordingFetch();
    vi.stubGlobal("fetch", fake.fetch);
    const { ctx, asked } = ctxFor();
    expect(await tool.run({ url }, ctx)).toEqual({ output, isError: true });
    expect(fake.requests).toEqual([]);
    expect(asked).toEqual([]);
  });

  it("reads an allowed page with its own user-agent, no token and redirects left to it", async () => {
    const fake = recordingFetch(() => new Response("<p>olá</p>", { headers: { "content-type": "Text/HTML" } }));
    vi.stubGlobal("fetch", fake.fetch);
    const { ctx, asked } = ctxFor();
    expect(await tool.run({ url: " https://docs.test/a?b=1 " }, ctx)).toEqual({ output: "olá" });
    expect(asked).toEqual([]);
    const [request] = fake.requests;
    expect(request?.headers.get("user-agent")).toBe("ZazuVedo/0.1 (+https://servico.test)");
    expect(request?.headers.has("authorization")).toBe(false);
  });

  it("asks before a host outside the list and stops when refused", async () => {
    const fake = recordingFetch(() => new Response("x"));
    vi.stubGlobal("fetch", fake.fetch);
    const { ctx, asked } = ctxFor(false);
    expect(await tool.run({ url: "https://outro.test/p?q=1" }, ctx)).toEqual({
      output: "Cancelado pelo utilizador.",
      isError: true,
    });
    expect(asked).toEqual([
      {
        kind: "fetch",
        summary: "Ir buscar https://outro.test/p?q=1",
        detail: "Domínio fora da lista autorizada. O URL inteiro (incluindo a query) sai para esse servidor.",
      },
    ]);
    expect(fake.requests).toEqual([]);
  });

  it.each<[string, () => Response, string]>([
    [
      "an opaque redirect",
      () => Object.defineProperty(new Response(null), "type", { value: "opaqueredirect" }),
      "O servidor redirecionou https://docs.test/a para um destino que não se pode verificar aqui. Pede o URL final diretamente.",
    ],
    ["a 404", () => new Response("não há", { status: 404 }), "HTTP 404 ao ir buscar https://docs.test/a"],
    [
      "a redirect to file:",
      () => new Response(null, { status: 302, headers: { location: "file:///etc/passwd" } }),
      "Redirecionamento recusado para file:",
    ],
    [
      "a redirect to loopback",
      () => new Response(null, { status: 301, headers: { location: "http://127.0.0.1:9/admin" } }),
      "URL recusado: 127.0.0.1 é um endereço local ou de uma rede privada, que o Vorn Code não visita.",
    ],
  ])("%s is an error", async (_name, answer, output) => {
    vi.stubGlobal("fetch", recordingFetch(answer).fetch);
    expect(await tool.run({ url: "https://docs.test/a" }, ctxFor().ctx)).toEqual({ output, isError: true });
  });

  it("cuts a long page and says so; an empty one says so", async () => {
    vi.stubGlobal("fetch", recordingFetch(() => new Response("é".repeat(25_000))).fetch);
    const { output } = await tool.run({ url: "https://docs.test/" }, ctxFor().ctx);
    expect(output).toBe(`${"é".repeat(20_000)}\n… (truncado)`);
    vi.stubGlobal("fetch", recordingFetch(() => new Response("")).fetch);
    expect(await tool.run({ url: "https://docs.test/" }, ctxFor().ctx)).toEqual({ output: "(resposta vazia)" });
  });

  it("a page that never ends is given up after 20 seconds with the limit's text", async () => {
    vi.useFakeTimers();
    // As a real fetch does, an abort errors the body being read.
    vi.stubGlobal("fetch", (_url: string, init: RequestInit) => {
      const endless = new ReadableStream<Uint8Array>({
        start(controller) {
          controller.enqueue(new TextEncoder().encode("começo"));
          init.signal?.addEventListener("abort", () => controller.error(init.signal?.reason));
        },
      });
      return Promise.resolve(new Response(endless));
    });
    const pending = tool.run({ url: "https://docs.test/" }, ctxFor().ctx);
    await vi.advanceTimersByTimeAsync(20_000);
    expect(await pending).toEqual({ output: "Erro a ir buscar o URL: O pedido demorou demasiado.", isError: true });
  });

  it("the user's time to answer counts toward the 20 seconds; an abort of the run says Cancelado.", async () => {
    vi.useFakeTimers();
    vi.stubGlobal("fetch", recordingFetch().fetch);
    const slow: ToolContext = {
      cwd: "/p",
      signal: new AbortController().signal,
      confirm: () => new Promise(() => undefined),
    };
    const waiting = tool.run({ url: "https://outro.test/" }, slow);
    await vi.advanceTimersByTimeAsync(20_000);
    expect(await waiting).toEqual({ output: "Erro a ir buscar o URL: O pedido demorou demasiado.", isError: true });

    const controller = new AbortController();
    const stopped = tool.run({ url: "https://outro.test/" }, { ...slow, signal: controller.signal });
    controller.abort();
    expect(await stopped).toEqual({ output: "Cancelado.", isError: true });
  });

  it("reads no more than its cap of a huge page", async () => {
    let pulled = 0;
    const block = new Uint8Array(1024 * 1024).fill(97);
    const huge = scriptedStream(Array.from({ length: 50 }, () => block));
    const counted = huge.stream.pipeThrough(
      new TransformStream<Uint8Array, Uint8Array>({
        transform(chunk, controller) {
          pulled += chunk.length;
          controller.enqueue(chunk);
        },
      }),
    );
    vi.stubGlobal("fetch", () => Promise.resolve(new Response(counted)));
    const { output } = await tool.run({ url: "https://docs.test/" }, ctxFor().ctx);
    expect(output).toBe(`${"a".repeat(20_000)}\n… (truncado)`);
    expect(pulled).toBeLessThan(10 * 1024 * 1024);
  });
});
