import { afterEach, describe, expect, it } from "vitest";
import { desktopClientHeader } from "../api/clientHeader";
import { installFakeBridge, type FakeBridge } from "../testing/fakeBridge";
import { atualizadorDesktop, progressoDoCanal } from "./atualizadorDesktop";
import type { ProgressoDaAtualizacao } from "./EstadoDaAtualizacao";

let bridge: FakeBridge | undefined;
afterEach(() => {
  bridge?.uninstall();
  bridge = undefined;
});

describe("the desktop updater backend", () => {
  it("is active only inside the shell", () => {
    expect(atualizadorDesktop.ativo()).toBe(false);
    bridge = installFakeBridge();
    expect(atualizadorDesktop.ativo()).toBe(true);
  });

  it("checks with a 30-second time-out and the client header, and answers nothing when nothing is newer", async () => {
    bridge = installFakeBridge({ "plugin:updater|check": () => null });
    expect(await atualizadorDesktop.procurar()).toBeNull();
    expect(bridge.calls).toEqual([
      { cmd: "plugin:updater|check", args: { timeout: 30_000, headers: [["x-vorn-client", desktopClientHeader]] } },
    ]);
  });

  it("rejects with the shell's text, which the manager words", async () => {
    bridge = installFakeBridge({
      "plugin:updater|check": () => {
        throw "could not fetch a valid release JSON from the remote";
      },
    });
    await expect(atualizadorDesktop.procurar()).rejects.toBe("could not fetch a valid release JSON from the remote");
  });

  it("refuses an answer that names no version", async () => {
    bridge = installFakeBridge({ "plugin:updater|check": () => ({ rid: 3 }) });
    await expect(atualizadorDesktop.procurar()).rejects.toThrow();
  });

  it("installs the found update through a channel and hands its progress on", async () => {
    let channelId: unknown;
    bridge = installFakeBridge({
      "plugin:updater|check": () => ({ rid: 7, version: "0.6.0", currentVersion: "0.5.8", body: "Notas" }),
      "plugin:updater|download_and_install": (args) => {
        channelId = args.onEvent;
        const id = args.onEvent as number;
        bridge!.send(id, { event: "Started", data: { contentLength: 2048 } });
        bridge!.send(id, { event: "Progress", data: { chunkLength: 1024 } });
        bridge!.send(id, { event: "Unknown" });
        bridge!.send(id, { event: "Finished" });
        return null;
      },
      "plugin:process|restart": () => null,
    });
    const found = await atualizadorDesktop.procurar();
    expect(found).toMatchObject({ version: "0.6.0", body: "Notas" });
    const seen: ProgressoDaAtualizacao[] = [];
    await found!.downloadAndInstall((message) => seen.push(message));
    expect(bridge.calls.at(-1)).toEqual({
      cmd: "plugin:updater|download_and_install",
      args: { rid: 7, onEvent: channelId },
    });
    expect(seen).toEqual([{ tipo: "inicio", total: 2048 }, { tipo: "parte", tamanho: 1024 }, { tipo: "fim" }]);
    await atualizadorDesktop.reiniciar();
    expect(bridge.calls.at(-1)).toEqual({ cmd: "plugin:process|restart", args: {} });
  });
});

describe("progressoDoCanal", () => {
  it.each([
    [{ event: "Started", data: { contentLength: null } }, { tipo: "inicio" }],
    [{ event: "Started", data: { contentLength: 0 } }, { tipo: "inicio" }],
    [{ event: "Started" }, { tipo: "inicio" }],
    [{ event: "Progress", data: { chunkLength: "5" } }, null],
    [{ event: "Progress", data: { chunkLength: -1 } }, null],
    ["Finished", null],
    [null, null],
  ])("reads %j", (message, expected) => {
    expect(progressoDoCanal(message)).toEqual(expected);
  });
});
