import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { PlatformContext, type Platform } from "../../foundation";
import { readWorkEvent } from "../eventValidators";
import { deferred } from "../schedules/testing/scheduleFixtures";
import type { WorkEvent, WorkFile } from "../records";
import { FileList, type FileListProps } from "./FileList";
import { FilePreview } from "./FilePreview";
import { watchLinkDownloads } from "./testing/linkDownloads";
import type { WorkFilesApi } from "./workFilesApi";

const settle = () => act(async () => undefined);

let next = 0;
beforeEach(() => {
  next = 0;
  URL.createObjectURL = vi.fn(() => `blob:u${++next}`);
  URL.revokeObjectURL = vi.fn();
});
afterEach(() => vi.useRealTimers());

function fakeApi(files: unknown[] = [], overrides: Partial<WorkFilesApi> = {}) {
  const api = {
    files: vi.fn<(sessionId: string) => Promise<readonly unknown[]>>(async () => files),
    fileBlob: vi.fn<(path: string) => Promise<Blob>>(async (path) => new Blob([path])),
    saveToLibrary: vi.fn<(fileId: string) => Promise<unknown>>(async () => ({})),
  };
  return Object.assign(api, overrides) as typeof api;
}

function file(id: string, fields: Partial<WorkFile> = {}): WorkFile {
  return {
    id,
    sessaoId: "s1",
    tarefa: "t1",
    nome: `${id}.pdf`,
    mime: "application/pdf",
    tamanho: 1572864,
    sha256: "",
    origem: "servidor",
    criadoEm: "",
    url: `/api/work/files/${id}`,
    previa: { pdf: `/api/work/files/${id}/preview/pdf`, paginas: [] },
    naBiblioteca: false,
    ...fields,
  };
}

function fileEvent(fields: Record<string, unknown>): WorkEvent {
  const read = readWorkEvent({ seq: 1, tipo: "ficheiro", em: "", ...fields });
  if (read === null) throw new Error("invalid fixture");
  return read;
}

function renderList(api: WorkFilesApi, props: Partial<FileListProps> = {}, platform: Platform | null = null) {
  const all: FileListProps = { api, sessionId: "s1", tarefa: "t1", versao: 0, eventos: [], ...props };
  return render(
    <PlatformContext.Provider value={platform}>
      <FileList {...all} />
    </PlatformContext.Provider>,
  );
}

describe("FileList", () => {
  it("merges the loaded files with announced ones of this task, and reloads on a new version", async () => {
    const api = fakeApi([file("a"), file("b", { tarefa: "outra" }), { nome: "sem id" }, file("c", { tarefa: null })]);
    const onFicheiros = vi.fn<(files: WorkFile[]) => void>();
    const eventos = [
      fileEvent({ id: "a", nome: "dup.pdf" }),
      fileEvent({ id: "d", nome: "novo.csv", mime: "text/csv", tarefa: "t1" }),
      fileEvent({ id: "e", nome: "alheio.csv", mime: "text/csv", tarefa: "t2" }),
    ];
    const { rerender, container } = renderList(api, { eventos, onFicheiros });
    await settle();
    expect(onFicheiros.mock.lastCall?.[0].map((f: WorkFile) => f.id)).toEqual(["a", "c", "d"]);
    expect(container.querySelector(".vn-work-files header")?.textContent).toBe("Ficheiros 3");
    expect(screen.getAllByText("PDF · 1,5 MB")).toHaveLength(2);
    rerender(
      <PlatformContext.Provider value={null}>
        <FileList api={api} sessionId="s1" tarefa="t1" versao={1} eventos={eventos} onFicheiros={onFicheiros} />
      </PlatformContext.Provider>,
    );
    await settle();
    expect(api.files).toHaveBeenCalledTimes(2);
  });

  it("renders nothing without files, and ignores a failed load", async () => {
    const { container } = renderList(fakeApi([], { files: vi.fn(async () => Promise.reject(new Error("x"))) }));
    await settle();
    expect(container.innerHTML).toBe("");
  });

  it("shows images as a gallery through object URLs released on unmount", async () => {
    const api = fakeApi([
      file("i1", {
        mime: "image/png",
        nome: "a.png",
        previa: { pdf: null, paginas: ["/api/work/files/i1/preview/1"] },
      }),
      file("i2", { mime: "image/jpeg", nome: "b.jpg", previa: { pdf: null, paginas: [] }, largura: 300, altura: 200 }),
    ]);
    const { container, unmount } = renderList(api);
    await settle();
    await settle();
    const gallery = screen.getByRole("list", { name: "2 imagens" });
    expect(gallery.getAttribute("data-n")).toBe("2");
    expect(api.fileBlob.mock.calls.map((call) => call[0])).toEqual([
      "/api/work/files/i1/preview/1",
      "/api/work/files/i2",
    ]);
    expect(container.querySelectorAll("img")).toHaveLength(2);
    unmount();
    expect(URL.revokeObjectURL).toHaveBeenCalledWith("blob:u1");
    expect(URL.revokeObjectURL).toHaveBeenCalledWith("blob:u2");
  });

  it("saves a CSV to the library once, and offers no saving for an image", async () => {
    const api = fakeApi([
      file("c1", { mime: "text/csv", nome: "dados.csv", previa: { pdf: null, paginas: [] } }),
      file("z1", { mime: "application/zip", nome: "tudo.zip", previa: { pdf: null, paginas: [] } }),
    ]);
    renderList(api);
    await settle();
    expect(screen.queryByRole("button", { name: "Guardar tudo.zip na Biblioteca" })).toBeNull();
    expect(screen.queryByRole("button", { name: "Pré-visualizar tudo.zip" })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Guardar dados.csv na Biblioteca" }));
    await settle();
    expect(api.saveToLibrary).toHaveBeenCalledWith("c1");
    expect(screen.getByRole("status").textContent).toBe("dados.csv foi guardado na Biblioteca.");
    const savedButton = screen.getByRole<HTMLButtonElement>("button", { name: "dados.csv já está na Biblioteca" });
    expect(savedButton.disabled).toBe(true);
  });

  it("reports a failed library save with the service's message", async () => {
    const api = fakeApi([file("c1", { mime: "text/csv", nome: "d.csv" })], {
      saveToLibrary: vi.fn(async () => Promise.reject(new Error("Biblioteca cheia."))),
    });
    renderList(api);
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Guardar d.csv na Biblioteca" }));
    await settle();
    expect(screen.getByRole("status").textContent).toBe("Biblioteca cheia.");
  });

  it.each<[string, boolean]>([
    ["inside the app", true],
    ["on a plain page", false],
  ])(
    "downloads %s through a link named after the file, busy meanwhile, releasing its URL 30 s later",
    async (_where, inApp) => {
      vi.useFakeTimers();
      const links = watchLinkDownloads();
      const saveBlob = vi.fn(async () => undefined);
      const blob = deferred<Blob>();
      const api = fakeApi([file("a", { nome: "fatura.pdf" })], { fileBlob: vi.fn(() => blob.promise) });
      renderList(api, {}, inApp ? ({ saveBlob } as unknown as Platform) : null);
      await settle();
      const buttons = () =>
        ["Descarregar fatura.pdf", "Pré-visualizar fatura.pdf"].flatMap((name) =>
          screen.getAllByRole("button", { name }).map((found) => (found as HTMLButtonElement).disabled),
        );
      fireEvent.click(screen.getByRole("button", { name: "Descarregar fatura.pdf" }));
      await settle();
      expect(api.fileBlob).toHaveBeenCalledWith("/api/work/files/a");
      expect(buttons()).toEqual([true, true, true]);
      const bytes = new Blob(["%PDF"]);
      blob.resolve(bytes);
      await settle();
      expect(links.blobs).toEqual([bytes]);
      expect(links.clicks).toEqual([{ href: "blob:descarga-1", download: "fatura.pdf", attached: true }]);
      expect(saveBlob).not.toHaveBeenCalled();
      expect(buttons()).toEqual([false, false, false]);
      vi.advanceTimersByTime(29_999);
      expect(links.revoke).not.toHaveBeenCalled();
      vi.advanceTimersByTime(1);
      expect(links.revoke).toHaveBeenCalledWith("blob:descarga-1");
    },
  );

  it("names the file whose download failed, and frees its buttons", async () => {
    const saveBlob = vi.fn();
    const api = fakeApi([file("b", { nome: "b.pdf", url: "/api/work/files/%2e%2e/me" })], {
      fileBlob: vi.fn(async () => Promise.reject(new Error("Ficheiro inválido."))),
    });
    renderList(api, {}, { saveBlob } as unknown as Platform);
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Descarregar b.pdf" }));
    await settle();
    expect(screen.getByRole("status").textContent).toBe("Não foi possível descarregar b.pdf.");
    expect(screen.getByRole<HTMLButtonElement>("button", { name: "Descarregar b.pdf" }).disabled).toBe(false);
    expect(saveBlob).not.toHaveBeenCalled();
  });

  it("opens the preview asked by the caller and reports its closing", async () => {
    const onAbrir = vi.fn();
    renderList(fakeApi([file("a")]), { abrir: "a", onAbrir });
    await settle();
    const dialog = screen.getByRole("dialog", { name: "a.pdf" });
    fireEvent.click(within(dialog).getByRole("button", { name: "Fechar" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(onAbrir).toHaveBeenCalledWith(null);
  });
});

describe("FilePreview", () => {
  const renderPreview = (ficheiro: WorkFile, api = fakeApi()) => {
    const onClose = vi.fn();
    render(<FilePreview api={api} ficheiro={ficheiro} onClose={onClose} onDownload={vi.fn()} />);
    return { api, onClose };
  };

  it("shows a PDF in a blob frame once loaded, with the close button focused", async () => {
    renderPreview(file("a"));
    expect(screen.getByRole("status").textContent).toBe(" A carregar…");
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Fechar" }));
    await settle();
    const frame = screen.getByTitle("Pré-visualização de a.pdf");
    expect(frame.tagName).toBe("IFRAME");
    expect(frame.getAttribute("src")).toBe("blob:u1");
  });

  it("pages through page images and switches to the PDF", async () => {
    const pages = [1, 2, 3].map((n) => `/api/work/files/a/preview/${n}`);
    const { api } = renderPreview(file("a", { previa: { pdf: "/api/work/files/a/preview/pdf", paginas: pages } }));
    await settle();
    expect(screen.getByRole("img", { name: "Pré-visualização de a.pdf, página 1" })).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Página 3" }));
    await settle();
    expect(screen.getByRole("button", { name: "Página 3" }).getAttribute("aria-current")).toBe("page");
    expect(screen.getByRole("img", { name: "Pré-visualização de a.pdf, página 3" }).getAttribute("src")).toBe(
      "blob:u2",
    );
    expect(URL.revokeObjectURL).toHaveBeenCalledWith("blob:u1");
    fireEvent.click(screen.getByRole("button", { name: "Ver em PDF" }));
    await settle();
    expect(screen.getByTitle("Pré-visualização de a.pdf")).toBeTruthy();
    expect(api.fileBlob.mock.lastCall?.[0]).toBe("/api/work/files/a/preview/pdf");
    expect(screen.getByRole("button", { name: "Ver as páginas" })).toBeTruthy();
  });

  it.each<[string, Partial<WorkFile>, Partial<WorkFilesApi>, string]>([
    [
      "nothing to show",
      { previa: { pdf: null, paginas: [] }, mime: "application/zip" },
      {},
      "Este ficheiro não tem pré-visualização. Descarrega-o para o abrir.",
    ],
    [
      "a failed load",
      {},
      { fileBlob: vi.fn(async () => Promise.reject(new Error("x"))) },
      "Não foi possível carregar a pré-visualização.",
    ],
  ])("says so for %s", async (_name, fields, overrides, text) => {
    renderPreview(file("a", fields), fakeApi([], overrides));
    await settle();
    expect(screen.getByText(text)).toBeTruthy();
  });

  it("closes on Escape", () => {
    const { onClose } = renderPreview(file("a"));
    fireEvent(screen.getByRole("dialog"), new Event("cancel", { cancelable: true }));
    expect(onClose).toHaveBeenCalled();
  });
});
