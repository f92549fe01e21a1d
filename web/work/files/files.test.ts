import { describe, expect, it } from "vitest";
import { readWorkEvent } from "../eventValidators";
import type { WorkFile } from "../records";
import { canPreview, fileTypeLabel, formatFileSize, librarySaveable } from "./fileKinds";
import { fileFromEvent } from "./fileFromEvent";

function fromEvent(fields: Record<string, unknown>): WorkFile | null {
  const event = readWorkEvent({ seq: 1, tipo: "ficheiro", em: "2026-01-01T10:00:00Z", ...fields });
  if (event === null) throw new Error("invalid fixture");
  return fileFromEvent(event, "s1");
}

describe("fileFromEvent", () => {
  it.each<[string, Record<string, unknown>, Partial<WorkFile> | null]>([
    [
      "a PDF with five pages",
      { id: "f1", nome: "a.pdf", mime: "application/pdf", pdf: true, paginas: 5, tamanho: 10, tarefa: "t1" },
      {
        url: "/api/work/files/f1",
        previa: {
          pdf: "/api/work/files/f1/preview/pdf",
          paginas: ["/api/work/files/f1/preview/1", "/api/work/files/f1/preview/2", "/api/work/files/f1/preview/3"],
        },
        tarefa: "t1",
        tamanho: 10,
      },
    ],
    [
      "a PNG without pages",
      { id: "f2", nome: "a.png", mime: "image/png", largura: 640, altura: 480 },
      { previa: { pdf: null, paginas: ["/api/work/files/f2/preview/1"] }, largura: 640, altura: 480, tarefa: null },
    ],
    [
      "a CSV with defaults",
      { id: "f3", mime: "text/csv", largura: 3 },
      {
        previa: { pdf: null, paginas: [] },
        nome: "",
        tamanho: 0,
        origem: "servidor",
        sha256: "",
        naBiblioteca: false,
        criadoEm: "2026-01-01T10:00:00Z",
        sessaoId: "s1",
      },
    ],
    ["an id that would leave the files folder", { id: "../../me" }, { url: "/api/work/files/..%2F..%2Fme" }],
    ["a sandbox file", { id: 9, origem: "sandbox" }, { id: "9", origem: "sandbox" }],
    ["no id", { nome: "x" }, null],
  ])("%s", (_name, fields, expected) => {
    const file = fromEvent(fields);
    if (expected === null) {
      expect(file).toBeNull();
      return;
    }
    expect(file).toMatchObject(expected);
    if (fields.largura !== undefined && fields.altura === undefined) expect(file).not.toHaveProperty("largura");
  });
});

describe("file formatters", () => {
  it.each<[number, string]>([
    [0, "0 B"],
    [1023, "1023 B"],
    [1536, "2 KB"],
    [1048575, "1024 KB"],
    [1572864, "1,5 MB"],
    [10 * 1048576, "10 MB"],
    [Number.NaN, "0 B"],
    [-5, "0 B"],
  ])("formatFileSize(%s)", (bytes, expected) => {
    expect(formatFileSize(bytes)).toBe(expected);
  });

  it.each<[string, string, string]>([
    ["application/pdf", "x.bin", "PDF"],
    ["application/vnd.openxmlformats-officedocument.wordprocessingml.document", "r", "Word"],
    ["application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "r", "Excel"],
    ["application/vnd.openxmlformats-officedocument.presentationml.presentation", "r", "PowerPoint"],
    ["application/octet-stream", "dados.parquet", "Ficheiro"],
    ["application/octet-stream", "dados.tar.gz", "GZ"],
    ["application/octet-stream", "notas.mp3", "MP3"],
    ["", "sem-extensao", "Ficheiro"],
    ["", "ponto.", "Ficheiro"],
  ])("fileTypeLabel(%s, %s)", (mime, name, expected) => {
    expect(fileTypeLabel(mime, name)).toBe(expected);
  });

  it.each<[string, boolean]>([
    ["text/csv", true],
    ["application/pdf", true],
    ["image/png", false],
    ["application/zip", false],
  ])("librarySaveable(%s)", (mime, expected) => {
    expect(librarySaveable(mime)).toBe(expected);
  });

  it("previews a file with a PDF, with pages or that is an image", () => {
    const base = fromEvent({ id: "f", mime: "application/zip" });
    if (base === null) throw new Error("fixture");
    expect(canPreview(base)).toBe(false);
    expect(canPreview({ ...base, mime: "image/webp" })).toBe(true);
    expect(canPreview({ ...base, previa: { pdf: "/api/work/files/f/preview/pdf", paginas: [] } })).toBe(true);
  });
});
