import { describe, expect, it } from "vitest";
import {
  documentBadge,
  documentMatches,
  documentMeta,
  formatFileSize,
  readDocuments,
  type LibraryDocument,
} from "./libraryDocuments";

const date = new Intl.DateTimeFormat("pt-PT").format(new Date("2026-03-04T10:00:00Z"));

function doc(patch: Partial<LibraryDocument> = {}): LibraryDocument {
  return {
    id: "d1",
    title: "Relatório anual",
    fileAsset: { fileName: "relatorio-2025.pdf", bytes: 2048 },
    status: "ready",
    chunkCount: 12,
    createdAt: "2026-03-04T10:00:00Z",
    ...patch,
  };
}

describe("formatFileSize", () => {
  it.each([
    [0, "1 KB"],
    [511, "1 KB"],
    [1536, "2 KB"],
    [1048576, "1024 KB"],
    [1048577, "1,0 MB"],
    [2_400_000, "2,3 MB"],
    [5 * 1048576 + 524288, "5,5 MB"],
  ])("%d bytes read %s", (bytes, shown) => {
    expect(formatFileSize(bytes)).toBe(shown);
  });
});

describe("documentMeta", () => {
  it.each([
    ["a ready document counts its excerpts", doc(), `2 KB · 12 excertos · ${date}`],
    ["one still indexing does not", doc({ status: "embedding" }), `2 KB · ${date}`],
    ["a failed one neither", doc({ status: "failed", chunkCount: 3 }), `2 KB · ${date}`],
    ["a date it cannot read is left out", doc({ createdAt: "ontem" }), "2 KB · 12 excertos"],
    ["so is a missing one", doc({ createdAt: "", status: "pending" }), "2 KB"],
  ])("%s", (_, document, meta) => {
    expect(documentMeta(document)).toBe(meta);
  });
});

describe("documentBadge", () => {
  it.each([
    ["pending", "na fila", false],
    ["parsing", "a ler", false],
    ["chunking", "a partir", false],
    ["embedding", "a indexar", false],
    ["ready", "indexado", false],
    ["failed", "falhou", true],
    ["archived", "archived", false],
    ["constructor", "constructor", false],
  ])("%s shows %s", (status, label, failed) => {
    expect(documentBadge(status)).toEqual({ label, failed });
  });
});

describe("documentMatches", () => {
  it.each([
    ["", true],
    ["RELATÓRIO", true],
    ["anual", true],
    ["2025.PDF", true],
    ["anual relatorio", true],
    ["ÁGUA", false],
    ["contrato", false],
  ])("the search %j passes: %s", (search, passes) => {
    expect(documentMatches(doc(), search)).toBe(passes);
  });
});

describe("readDocuments", () => {
  it.each([null, "texto", {}, { documents: "nenhum" }])("answers null for an answer without a list: %j", (answer) => {
    expect(readDocuments(answer)).toBeNull();
  });

  it("keeps the order, leaves out entries without an id, and reads missing or bad fields as empty", () => {
    const documents = readDocuments({
      documents: [
        {
          id: "b",
          title: "<img src=x onerror=alert(1)>",
          fileAsset: { fileName: "b.txt", bytes: -5 },
          status: "ready",
        },
        { title: "sem id" },
        "solto",
        { id: "", title: "id vazio" },
        { id: "a", conversationId: "c9", chunkCount: Number.NaN },
      ],
    });
    expect(documents).toEqual([
      {
        id: "b",
        title: "<img src=x onerror=alert(1)>",
        fileAsset: { fileName: "b.txt", bytes: 0 },
        status: "ready",
        chunkCount: 0,
        createdAt: "",
      },
      {
        id: "a",
        title: "",
        fileAsset: { fileName: "", bytes: 0 },
        status: "",
        chunkCount: 0,
        createdAt: "",
        conversationId: "c9",
      },
    ]);
  });
});
