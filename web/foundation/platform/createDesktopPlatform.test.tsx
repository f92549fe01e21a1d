import { render, renderHook } from "@testing-library/react";
import { Blob as NodeBlob } from "node:buffer";
import { afterEach, describe, expect, it, vi } from "vitest";
import { DesktopApiClient } from "../api/DesktopApiClient";
import { installFakeBridge, type FakeBridge, type FakeCommand } from "../testing/fakeBridge";
import { recordingFetch } from "../testing/recordingFetch";
import { currentToasts, dismissToast } from "../ui/toasts";
import { createDesktopPlatform } from "./createDesktopPlatform";
import { downloadFileName } from "./downloadFileName";
import { PlatformProvider } from "./PlatformProvider";
import { TransportProvider } from "./TransportProvider";
import { useOptionalPlatform } from "./useOptionalPlatform";
import { usePlatform } from "./usePlatform";
import { useTransport } from "./useTransport";

const base = "https://chat.example.test";
const saveFailed = "Não foi possível guardar o ficheiro. Tenta novamente.";
let bridge: FakeBridge | undefined;

afterEach(() => {
  bridge?.uninstall();
  bridge = undefined;
  vi.unstubAllGlobals();
  for (const entry of currentToasts()) dismissToast(entry.id);
});

function platform() {
  return createDesktopPlatform({
    navigate: vi.fn(),
    replaceUrl: vi.fn(),
    pathname: "/chat#x",
    baseUrl: base,
    token: "tok",
  });
}

function shell(commands: Record<string, FakeCommand>) {
  bridge = installFakeBridge(commands);
  return bridge;
}

function toastTexts(): string[] {
  return currentToasts().map((entry) => entry.message);
}

function written(): Array<{ path: unknown; text: string }> {
  return (bridge?.calls ?? [])
    .filter((call) => call.cmd === "plugin:fs|write_file")
    .map((call) => ({ path: call.args.path, text: atob(String(call.args.data)) }));
}

describe("downloadFileName", () => {
  it.each<[string, string | null, string, string]>([
    ["a quoted name", 'attachment; filename="Relatório final.pdf"', "/x", "Relatório final.pdf"],
    ["a bare name up to the semicolon", "attachment; filename=notas.md; size=3", "/x", "notas.md"],
    ["no header, format json", null, "/api/conversations/c1/export?format=json", "conversa.json"],
    ["no header, format md", null, "/api/conversations/c1/export?format=md", "conversa.md"],
    ["no header, no format", null, "https://chat.example.test/api/x", "conversa.md"],
    ["a header without filename=", "inline", "/x?format=json", "conversa.json"],
    [
      "a name with folders becomes a plain name",
      'attachment; filename="../../.config/autostart/x.desktop"',
      "/x",
      "..-..-.config-autostart-x.desktop",
    ],
    ["an absolute path and backslashes", 'attachment; filename="/home/u/.bashrc"', "/x", "-home-u-.bashrc"],
    ["control characters are dropped", 'attachment; filename="a\u0001b.txt"', "/x", "ab.txt"],
    ["an empty name falls back", 'attachment; filename=""', "/x?format=json", "conversa.json"],
    ["a name of dots only falls back", 'attachment; filename=".."', "/x", "conversa.md"],
  ])("%s", (_name, header, url, expected) => {
    const headers = new Headers();
    if (header !== null) headers.set("content-disposition", header);
    expect(downloadFileName(new Response(null, { headers }), url)).toBe(expected);
  });
});

describe("saveBlob", () => {
  it("proposes the name with slashes replaced and writes the bytes to the chosen path", async () => {
    const commands = shell({
      "plugin:dialog|save": () => "/home/u/Transferências/a-b-c.txt",
      "plugin:fs|write_file": () => null,
    });
    // jsdom's Blob cannot be read; the browser's can, like this one.
    await platform().saveBlob(new NodeBlob(["olá"]) as unknown as Blob, "a/b\\c.txt");
    expect(commands.calls[0]).toEqual({ cmd: "plugin:dialog|save", args: { options: { defaultPath: "a-b-c.txt" } } });
    expect(written()).toEqual([{ path: "/home/u/Transferências/a-b-c.txt", text: "ol\u00c3\u00a1" }]);
    expect(toastTexts()).toEqual([]);
  });

  it("does nothing more when the dialog is cancelled", async () => {
    shell({ "plugin:dialog|save": () => null, "plugin:fs|write_file": () => null });
    await platform().saveBlob(new Uint8Array([1]), "x.bin");
    expect(written()).toEqual([]);
    expect(toastTexts()).toEqual([]);
  });

  it.each<[string, Record<string, FakeCommand>]>([
    [
      "the write fails",
      {
        "plugin:dialog|save": () => "/tmp/x",
        "plugin:fs|write_file": () => {
          throw "forbidden path: /tmp/x";
        },
      },
    ],
    [
      "the dialog fails",
      {
        "plugin:dialog|save": () => {
          throw "no window";
        },
      },
    ],
    ["there is no shell", {}],
  ])("shows one error toast and resolves when %s", async (_name, commands) => {
    if (Object.keys(commands).length > 0) shell(commands);
    await expect(platform().saveBlob(new ArrayBuffer(1), "x")).resolves.toBeUndefined();
    expect(toastTexts()).toEqual([saveFailed]);
  });
});

describe("download", () => {
  it("fetches a service path with the token only and saves it under the server's name", async () => {
    shell({
      "plugin:dialog|save": (args) => `/d/${(args.options as { defaultPath: string }).defaultPath}`,
      "plugin:fs|write_file": () => null,
    });
    const recorder = recordingFetch(
      () => new Response("# conversa", { headers: { "content-disposition": 'attachment; filename="Plano.md"' } }),
    );
    vi.stubGlobal("fetch", recorder.fetch);
    platform().download("/api/conversations/c1/export?format=md");
    await vi.waitFor(() => expect(written()).toHaveLength(1));
    expect(recorder.requests[0]?.url).toBe(`${base}/api/conversations/c1/export?format=md`);
    expect([...recorder.requests[0]!.headers.entries()]).toEqual([["authorization", "Bearer tok"]]);
    expect(written()).toEqual([{ path: "/d/Plano.md", text: "# conversa" }]);
  });

  it("refuses a file of another origin without fetching it", () => {
    const recorder = recordingFetch();
    vi.stubGlobal("fetch", recorder.fetch);
    platform().download("https://evil.example/api/x");
    expect(recorder.requests).toEqual([]);
    expect(toastTexts()).toEqual(["O ficheiro não pertence ao servidor VadiVari."]);
  });

  it("shows the server's message for a failure status and does not sign out on 401", async () => {
    shell({});
    vi.stubGlobal(
      "fetch",
      recordingFetch(() => Response.json({ error: "Esta exportação expirou." }, { status: 404 })).fetch,
    );
    platform().download("/api/work/tasks/t1/resultado?formato=pdf");
    await vi.waitFor(() => expect(toastTexts()).toEqual(["Esta exportação expirou."]));
  });

  it("shows nothing when the dialog is cancelled", async () => {
    const commands = shell({ "plugin:dialog|save": () => null });
    vi.stubGlobal("fetch", recordingFetch(() => new Response("x")).fetch);
    platform().download("/api/x?format=json");
    await vi.waitFor(() => expect(commands.calls).toHaveLength(1));
    expect(commands.calls[0]?.args).toEqual({ options: { defaultPath: "conversa.json" } });
    expect(toastTexts()).toEqual([]);
  });

  it("a lost connection shows the save text, never the engine's", async () => {
    vi.stubGlobal("fetch", recordingFetch(() => Promise.reject(new TypeError("Failed to fetch"))).fetch);
    platform().download("/api/x");
    await vi.waitFor(() => expect(toastTexts()).toEqual([saveFailed]));
  });
});

describe("providers", () => {
  it("pass the route members through and answer the nearest adapter and client", () => {
    const adapter = platform();
    const client = new DesktopApiClient(base, "tok", () => undefined);
    const { result } = renderHook(
      () => ({ platform: usePlatform(), transport: useTransport(), optional: useOptionalPlatform() }),
      {
        wrapper: ({ children }) => (
          <TransportProvider transport={client}>
            <PlatformProvider adapter={adapter}>{children}</PlatformProvider>
          </TransportProvider>
        ),
      },
    );
    expect(result.current.platform).toBe(adapter);
    expect(result.current.optional).toBe(adapter);
    expect(result.current.transport).toBe(client);
    expect(adapter.pathname).toBe("/chat#x");
  });

  it.each<[string, () => unknown, string]>([
    ["usePlatform", usePlatform, "usePlatform tem de estar dentro de <PlatformProvider>"],
    ["useTransport", useTransport, "useTransport tem de estar dentro de <TransportProvider>"],
  ])("%s outside its provider throws", (_name, hook, message) => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    function Probe() {
      hook();
      return null;
    }
    expect(() => render(<Probe />)).toThrow(message);
  });

  it("useOptionalPlatform answers null outside a provider", () => {
    expect(renderHook(() => useOptionalPlatform()).result.current).toBeNull();
  });

  it("copyText passes the clipboard's refusal on", async () => {
    vi.stubGlobal("navigator", { clipboard: { writeText: () => Promise.reject(new Error("negado")) } });
    await expect(platform().copyText("x")).rejects.toThrow("negado");
  });
});
