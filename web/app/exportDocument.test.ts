import { afterEach, describe, expect, it, vi } from "vitest";
import { installFakeBridge, type FakeBridge, recordingFetch } from "../foundation/testing";
import { currentToasts, dismissToast } from "../foundation";
import { documentFileName, exportDocument } from "./exportDocument";

let bridge: FakeBridge | undefined;
afterEach(() => {
  bridge?.uninstall();
  bridge = undefined;
  vi.unstubAllGlobals();
  for (const entry of currentToasts()) dismissToast(entry.id);
});

const failed = "Não foi possível guardar o documento. Tenta novamente.";

describe("documentFileName", () => {
  it.each([
    ["Relatório: vendas/2024", "pdf", "Relatório vendas2024.pdf"],
    ["  Plano_final - v2  ", "docx", "Plano_final - v2.docx"],
    ["Ação São João", "pptx", "Ação São João.pptx"],
    ["Ac\u0327a\u0303o", "pdf", "Ação.pdf"],
    ["Отчёт 日本 ١٢", "xlsx", "Отчёт 日本 ١٢.xlsx"],
    ["::/\\?*", "pdf", "documento.pdf"],
    ["../.bashrc", "pdf", "bashrc.pdf"],
    ["", "pdf", "documento.pdf"],
  ] as const)("%j as %s proposes %j", (title, format, name) => {
    expect(documentFileName(title, format)).toBe(name);
  });
});

describe("exportDocument", () => {
  function shell(chosen: string | null) {
    bridge = installFakeBridge({ "plugin:dialog|save": () => chosen, "plugin:fs|write_file": () => null });
    return bridge;
  }

  it("posts the document, proposes its name and writes the answer's bytes", async () => {
    const fake = shell("/home/ana/Transferências/Relatório.pdf");
    const net = recordingFetch(() => new Response(new Uint8Array([37, 80, 68, 70])));
    vi.stubGlobal("fetch", net.fetch);
    await exportDocument("https://svc.test", "tok", "pdf", "Relatório: Q1", "# Olá");
    const [request] = net.requests;
    expect([request!.method, request!.url]).toEqual(["POST", "https://svc.test/api/export/document"]);
    expect(Object.fromEntries(request!.headers)).toEqual({
      authorization: "Bearer tok",
      "content-type": "application/json",
    });
    expect(JSON.parse(request!.body as string)).toEqual({ format: "pdf", title: "Relatório: Q1", markdown: "# Olá" });
    expect(fake.calls).toEqual([
      { cmd: "plugin:dialog|save", args: { options: { defaultPath: "Relatório Q1.pdf" } } },
      { cmd: "plugin:fs|write_file", args: { path: "/home/ana/Transferências/Relatório.pdf", data: "JVBERg==" } },
    ]);
    expect(currentToasts()).toEqual([]);
  });

  it("a cancelled dialog writes nothing and says nothing", async () => {
    const fake = shell(null);
    vi.stubGlobal("fetch", recordingFetch(() => new Response("x")).fetch);
    await exportDocument("https://svc.test", "tok", "docx", "Plano", "texto");
    expect(fake.calls.map((call) => call.cmd)).toEqual(["plugin:dialog|save"]);
    expect(currentToasts()).toEqual([]);
  });

  it.each([
    ["a failing answer", () => new Response("{}", { status: 500 }), "pdf"],
    ["a 401, which signs nobody out", () => new Response("{}", { status: 401 }), "pdf"],
    ["a lost connection", () => Promise.reject(new TypeError("Load failed")), "pdf"],
    ["a format a reply made up", () => new Response("x"), "pdf/../../x"],
  ])("tells of %s with one toast", async (_name, answer, format) => {
    const fake = shell("/tmp/x");
    const net = recordingFetch(answer);
    vi.stubGlobal("fetch", net.fetch);
    await exportDocument("https://svc.test", "tok", format, "Título", "texto");
    expect(currentToasts().map((entry) => entry.message)).toEqual([failed]);
    expect(fake.calls.map((call) => call.cmd)).not.toContain("plugin:fs|write_file");
    if (format !== "pdf") expect(net.requests).toEqual([]);
  });
});
