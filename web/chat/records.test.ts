import { describe, expect, it } from "vitest";
import { parseChatEvent } from "./chatEvents";
import { attachmentPart, conversationTitle, newUserMessage, partsText, sendErrorText } from "./records";

describe("conversationTitle", () => {
  it.each([
    [undefined, "Nova conversa"],
    [null, "Nova conversa"],
    ["   ", "Nova conversa"],
    ["New chat", "Nova conversa"],
    ["new chat", "new chat"],
    [" Receitas ", " Receitas "],
  ])("%j → %j", (title, expected) => {
    expect(conversationTitle(title)).toBe(expected);
  });
});

describe("message parts", () => {
  it("an image attachment becomes an image part, any other a file part", () => {
    expect(attachmentPart({ id: "f1", fileName: "a.png", mediaType: "image/png", documentId: "d" })).toEqual({
      type: "image",
      mediaType: "image/png",
      source: { kind: "file", fileId: "f1" },
    });
    expect(attachmentPart({ id: "f2", fileName: "b.pdf", mediaType: "application/pdf" })).toEqual({
      type: "file",
      fileId: "f2",
      fileName: "b.pdf",
      mediaType: "application/pdf",
    });
  });

  it("the user's message joins its text parts", () => {
    const parts = [
      { type: "text" as const, text: "a" },
      { type: "file" as const, fileId: "f", fileName: "x", mediaType: "text/plain" },
      { type: "text" as const, text: "b" },
    ];
    expect(partsText(parts)).toBe("ab");
    expect(newUserMessage(parts, "c1", "p1")).toMatchObject({
      conversationId: "c1",
      parentId: "p1",
      role: "user",
      text: "ab",
      model: null,
      status: "complete",
      costUsd: 0,
    });
  });
});

describe("sendErrorText", () => {
  it.each([
    [new TypeError("Failed to fetch"), "Sem ligação ao servidor. Verifica a internet e tenta de novo."],
    [new Error("Conversa não encontrada."), "Conversa não encontrada."],
    [new Error(" "), "Não foi possível enviar. Tenta de novo."],
    ["texto solto", "Não foi possível enviar. Tenta de novo."],
    [null, "Não foi possível enviar. Tenta de novo."],
  ])("%j", (error, text) => {
    expect(sendErrorText(error)).toBe(text);
  });
});

describe("parseChatEvent", () => {
  it.each([
    ["an unknown type", { type: "heartbeat" }, null],
    ["no object", "texto", null],
    ["an array", [{ type: "delta", text: "x" }], null],
    ["a delta without text", { type: "delta" }, null],
    ["a status without text", { type: "status", fase: "x" }, null],
    ["a tool call without a name", { type: "tool-call" }, null],
    [
      "a status keeps only well-formed extras",
      { type: "status", text: "t", fase: 3, decorridoMs: "5", alternativa: { spec: "s" } },
      { type: "status", text: "t" },
    ],
    [
      "citations keep their objects, typed",
      { type: "citations", citations: [{ title: "A", chunkId: "1" }, "lixo", null] },
      { type: "citations", citations: [{ title: "A", chunkId: "1", type: "citation" }] },
    ],
    [
      "done with odd usage numbers",
      { type: "done", reason: "stopped", usage: { inputTokens: "x", outputTokens: 4 }, content: "não" },
      { type: "done", reason: "stopped", usage: { inputTokens: 0, outputTokens: 4 } },
    ],
    [
      "an error without a message still ends the reply",
      { type: "error" },
      { type: "error", message: "erro de ligação" },
    ],
  ])("%s", (_name, value, expected) => {
    expect(parseChatEvent(value)).toEqual(expected);
  });
});
