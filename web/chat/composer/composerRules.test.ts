import { describe, expect, it } from "vitest";
import { attachmentTypeLabel, uploadTempId } from "./attachmentType";
import { fillSelection, mergeHandBack } from "./textEdits";
import { normalizeForSearch } from "./normalizeForSearch";
import { sendShortcutMatches, type SendShortcut } from "./sendShortcut";
import { matchSlashCommands, slashCommands } from "./slashCommands";

const key = (init: Partial<KeyboardEvent> & { keyCode?: number }) => ({
  key: "Enter",
  shiftKey: false,
  ctrlKey: false,
  metaKey: false,
  isComposing: false,
  ...init,
});

describe("sendShortcutMatches", () => {
  it.each<[string, ReturnType<typeof key>, SendShortcut, boolean]>([
    ["Enter sends", key({}), "enter", true],
    ["Shift+Enter is a new line", key({ shiftKey: true }), "enter", false],
    ["Enter during a composition never sends", key({ isComposing: true }), "enter", false],
    // eslint-disable-next-line @typescript-eslint/no-deprecated -- the key code WebKit gives an IME's Enter
    ["the composition's key code 229 never sends", key({ keyCode: 229 }), "enter", false],
    ["Ctrl+Enter also sends with enter", key({ ctrlKey: true }), "enter", true],
    ["modifier: Enter alone is a new line", key({}), "modifier", false],
    ["modifier: Ctrl+Enter sends", key({ ctrlKey: true }), "modifier", true],
    ["modifier: Cmd+Enter sends", key({ metaKey: true }), "modifier", true],
    ["modifier: Ctrl+Shift+Enter is a new line", key({ ctrlKey: true, shiftKey: true }), "modifier", false],
    ["another key never sends", key({ key: "a", ctrlKey: true }), "modifier", false],
  ])("%s", (_name, event, shortcut, expected) => {
    expect(sendShortcutMatches(event, shortcut)).toBe(expected);
  });
});

describe("matchSlashCommands", () => {
  it.each<[string, string[]]>([
    ["/", slashCommands.map((command) => command.cmd)],
    ["/tr", ["/traduzir"]],
    ["/TR", ["/traduzir"]],
    ["/e", ["/explicar", "/email"]],
    ["/resumir\nmais", []],
    ["/x", []],
    ["texto /tr", []],
    ["/traduzir" + " ".repeat(15), []],
    ["/" + "a".repeat(24), []],
  ])("%j", (text, expected) => {
    expect(matchSlashCommands(text).map((command) => command.cmd)).toEqual(expected);
  });

  it("has a label and a template for every command, and no command twice", () => {
    expect(new Set(slashCommands.map((command) => command.cmd)).size).toBe(slashCommands.length);
    for (const command of slashCommands) {
      expect(command.cmd).toMatch(/^\/[a-z]+$/);
      expect(command.label).not.toBe("");
      expect(command.template).not.toBe("");
    }
  });
});

describe("mergeHandBack", () => {
  const a = { id: "a", fileName: "a.pdf", mediaType: "application/pdf" };
  const b = { id: "b", fileName: "b.png", mediaType: "image/png" };

  it("puts the failed message in front of what was typed meanwhile, its attachments first", () => {
    expect(mergeHandBack({ text: "depois", attachments: [b] }, { texto: "antes", anexos: [a, b] })).toEqual({
      text: "antes\n\ndepois",
      attachments: [a, b],
    });
  });

  it("takes the handed-back text alone over a blank input", () => {
    expect(mergeHandBack({ text: "  \n", attachments: [] }, { texto: "antes", anexos: [] }).text).toBe("antes");
  });
});

describe("fillSelection", () => {
  it.each<[string, { start: number; end: number }]>([
    ["Vai a [site] e compra [produto]", { start: 6, end: 12 }],
    ["sem marcador", { start: 12, end: 12 }],
    ["só ] antes [", { start: 12, end: 12 }],
    ["[]", { start: 0, end: 2 }],
  ])("%j", (text, expected) => {
    expect(fillSelection(text)).toEqual(expected);
  });
});

describe("attachment chips", () => {
  it.each<[string, boolean, string]>([
    ["relatorio.pdf", false, "PDF"],
    ["dados.xlsx", true, "Documento"],
    ["arquivo.tar.gz", false, "GZ"],
    ["notas.markdown", false, "MARKD"],
    ["LEIAME", false, "Ficheiro"],
    ["ponto.", false, "Ficheiro"],
  ])("%s (document %s) reads %s", (name, documento, expected) => {
    expect(attachmentTypeLabel(name, documento)).toBe(expected);
  });

  it("numbers uploads with the time and five base-36 characters", () => {
    expect(uploadTempId(1700000000000)).toMatch(/^a-subir-1700000000000-[0-9a-z]{5}$/);
  });
});

describe("normalizeForSearch", () => {
  it.each([
    ["Ação Rápida", "acao rapida"],
    ["ÉRAMOS À ESPERA", "eramos a espera"],
    ["naïve façade", "naive facade"],
    ["a^b", "a^b"],
  ])("%s → %s", (text, expected) => {
    expect(normalizeForSearch(text)).toBe(expected);
  });
});
