import { describe, expect, it } from "vitest";
import type { MessagePart } from "../records";
import { attachmentItems, extensionLabel } from "./attachmentItems";
import {
  canvasOffered,
  exportTitle,
  formatClock,
  formatGenerationTime,
  isImageOnly,
  messageClock,
  shownText,
} from "./messageText";
import { faviconPath, sourceDomain, splitSources } from "./sources";

const image: MessagePart = { type: "image", mediaType: "image/png", source: { kind: "file", fileId: "f1" } };

describe("shown text", () => {
  it("drops both markers and keeps the last document offer", () => {
    const text =
      "Aqui está.\n[[documento:docx:Antigo]]\n[[documento:PDF: Guia de reuniões ]]\n\n\n[[sugestoes:Mais|Menos]]";
    expect(shownText(text)).toEqual({ text: "Aqui está.", doc: { format: "pdf", title: "Guia de reuniões" } });
  });

  it.each<[string, MessagePart[], string, boolean]>([
    ["a blank text beside an image", [image], "  ", true],
    ["the service's caption", [image], "Imagem criada.", true],
    ["the studio's caption", [image], "Imagem criada com Vorn Mirelle.", true],
    ["a real answer beside an image", [image], "Aqui tens o gato.", false],
    ["a caption without an image", [], "Imagem criada.", false],
  ])("image-only: %s", (_name, parts, text, expected) => {
    expect(isImageOnly(parts, text)).toBe(expected);
  });

  it.each<[string, string, boolean]>([
    ["281 characters", "a".repeat(281), true],
    ["280 characters", "a".repeat(280), false],
    ["280 emoji are 280 characters", "🙂".repeat(280), false],
    ["279 emoji and two letters are 281 characters", "🙂".repeat(279) + "ab", true],
    ["281 emoji are 281 characters", "🙂".repeat(281), true],
    ["an emoji and 279 letters are 280 characters", `🙂${"a".repeat(279)}`, false],
    ["an emoji and 280 letters are 281 characters", `${"a".repeat(280)}🙂`, true],
    ["a fenced block", "Vê:\n  ```js\nx()\n```", true],
  ])("offers the canvas for %s: %s", (_name, text, expected) => {
    expect(canvasOffered(text, null)).toBe(expected);
  });

  it("offers the canvas for a document offer whatever the length", () => {
    expect(canvasOffered("curto", { format: "pdf", title: "T" })).toBe(true);
  });
});

describe("exportTitle", () => {
  it.each([
    ["# Plano de treino\ntexto", "Plano de treino"],
    ["## ab\n### Semana um ###", "Semana um"],
    ["#### Nível quatro\nsem mais", "Resposta VadiVari"],
    ["```sh\n# comentário do shell\n```\n## Depois do bloco", "Depois do bloco"],
    [`# ${"x".repeat(81)}\n# Bom título`, "Bom título"],
    ["sem títulos", "Resposta VadiVari"],
  ])("%j → %s", (text, expected) => {
    expect(exportTitle(text)).toBe(expected);
  });
});

describe("times", () => {
  it.each([
    [61_400, "1 min 1 s"],
    [200, "1 s"],
    [59_499, "59 s"],
    [59_500, "1 min 0 s"],
    [3_725_000, "62 min 5 s"],
  ])("a generation of %d ms reads %s", (ms, expected) => {
    expect(formatGenerationTime(ms)).toBe(expected);
  });

  it.each([
    [5_000, "0:05"],
    [65_999, "1:05"],
    [-2_000, "0:00"],
  ])("%d ms since the start-up read Há %s", (ms, expected) => {
    expect(formatClock(ms)).toBe(expected);
  });

  it("has no time for a message without a valid date", () => {
    expect(messageClock("")).toBeNull();
    expect(messageClock("ontem")).toBeNull();
    expect(messageClock("2026-03-01T09:05:00Z")?.time).toMatch(/^\d{2}:\d{2}$/);
  });
});

describe("messageClock", () => {
  it.each(["2026-03-01T09:05:00Z", "2025-12-31T23:59:59.999Z", "1999-01-02T00:00:00+05:00"])(
    "shows %s as the browser's own pt-PT formatting does",
    (createdAt) => {
      const date = new Date(createdAt);
      expect(messageClock(createdAt)).toEqual({
        time: date.toLocaleTimeString("pt-PT", { hour: "2-digit", minute: "2-digit" }),
        full: date.toLocaleString("pt-PT"),
      });
    },
  );
});

describe("attachment items", () => {
  it("keeps one item per file in part order; a later file part updates its entry", () => {
    const parts: MessagePart[] = [
      { type: "file", fileId: "f9", fileName: "velho.pdf", mediaType: "application/pdf" },
      image,
      {
        type: "image",
        mediaType: "image/webp",
        source: { kind: "base64", data: "QUJD" },
        generation: { background: "transparent" },
      },
      { type: "image", mediaType: "image/png", source: { kind: "file", fileId: "f1" } },
      { type: "file", fileId: "f9", fileName: "novo.pdf", mediaType: "application/pdf" },
      { type: "text", text: "olá" },
    ];
    expect(attachmentItems(parts)).toEqual([
      { id: "f9", name: "novo.pdf", mediaType: "application/pdf" },
      { id: "f1", name: "Imagem.png", mediaType: "image/png", transparent: false },
      {
        id: "inline-2",
        name: "Imagem.webp",
        mediaType: "image/webp",
        transparent: true,
        inline: "data:image/webp;base64,QUJD",
      },
    ]);
  });

  it.each([
    ["relatorio.final.pdf", "PDF"],
    ["LEIAME", "FICHEIRO"],
  ])("%s shows as %s", (name, expected) => {
    expect(extensionLabel(name)).toBe(expected);
  });
});

describe("sources", () => {
  it("tells web sources from document sources", () => {
    const web = { type: "citation", url: "https://a.pt", title: "A", excerpt: "", chunkId: "1", index: 1 } as const;
    const doc = { type: "citation", title: "Doc", excerpt: "", chunkId: "2", index: 2, page: 3 } as const;
    expect(splitSources([web, doc])).toEqual({ web: [web], docs: [doc] });
  });

  it.each([
    ["https://www.publico.pt/artigo", "publico.pt"],
    ["http://exemplo.com:8080/x", "exemplo.com"],
    ["não é um endereço com trinta e tal caracteres", "não é um endereço com trinta e"],
    ["javascript:alert(1)", "javascript:alert(1)"],
  ])("%s → %s", (url, expected) => {
    expect(sourceDomain(url)).toBe(expected);
  });

  it.each<[string | undefined, string | null]>([
    ["https://www.publico.pt/a", "/api/favicon?domain=publico.pt"],
    ["javascript:alert(1)", null],
    ["data:text/html,x", null],
    [undefined, null],
  ])("favicon of %s", (url, expected) => {
    expect(faviconPath(url)).toBe(expected);
  });
});
