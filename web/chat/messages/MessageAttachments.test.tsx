import { act, fireEvent, render, screen } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { currentToasts, dismissToast, PlatformProvider, TransportProvider, type Platform } from "../../foundation";
import { FakeApiClient } from "../composer/testing/fakeApiClient";
import type { MessagePart } from "../records";
import { fakePlatform } from "../testing/renderMarkdown";
import { MessageAttachments } from "./MessageAttachments";

const imagePart: MessagePart = { type: "image", mediaType: "image/png", source: { kind: "file", fileId: "img1" } };
const pdfPart: MessagePart = { type: "file", fileId: "doc1", fileName: "contrato.pdf", mediaType: "application/pdf" };

function renderAttachments(
  parts: MessagePart[],
  client = new FakeApiClient(),
  platform: Platform | null = fakePlatform(),
) {
  const wrap = (node: ReactNode) => (
    <TransportProvider transport={client}>
      {platform ? <PlatformProvider adapter={platform}>{node}</PlatformProvider> : node}
    </TransportProvider>
  );
  return { ...render(wrap(<MessageAttachments parts={parts} />)), client, platform };
}

const settle = () => act(async () => undefined);

beforeEach(() => {
  let next = 0;
  URL.createObjectURL = vi.fn(() => `blob:f${++next}`);
  URL.revokeObjectURL = vi.fn();
});
afterEach(() => {
  for (const entry of currentToasts()) dismissToast(entry.id);
});

describe("message attachments", () => {
  it("fetches an image at once, shows it and revokes its URL when the card goes", async () => {
    const client = new FakeApiClient();
    client.fileAnswer = async () => new Blob(["png"], { type: "image/png" });
    const { unmount } = renderAttachments([imagePart], client);
    expect(screen.getByText("A carregar imagem…")).toBeTruthy();
    await settle();
    expect(client.fileCalls.map((call) => call.id)).toEqual(["img1"]);
    const picture = screen.getByRole("img", { name: "Imagem.png" });
    expect(picture.getAttribute("src")).toBe("blob:f1");
    Object.defineProperty(picture, "naturalWidth", { value: 640 });
    Object.defineProperty(picture, "naturalHeight", { value: 480 });
    fireEvent.load(picture);
    expect(screen.getByText("640 × 480")).toBeTruthy();
    unmount();
    expect(URL.revokeObjectURL).toHaveBeenCalledWith("blob:f1");
  });

  it("cancels a fetch whose card goes away", () => {
    const client = new FakeApiClient();
    client.fileAnswer = () => new Promise(() => undefined);
    const { unmount } = renderAttachments([imagePart], client);
    unmount();
    expect(client.fileCalls[0]?.signal?.aborted).toBe(true);
  });

  it("offers to load an image again after a failure", async () => {
    const client = new FakeApiClient();
    client.fileAnswer = vi
      .fn<(id: string) => Promise<Blob>>()
      .mockRejectedValueOnce(new Error("HTTP 500"))
      .mockResolvedValueOnce(new Blob(["png"]));
    renderAttachments([imagePart], client);
    await settle();
    expect(screen.getByText("Não foi possível carregar")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Voltar a carregar" }));
    await settle();
    expect(client.fileCalls).toHaveLength(2);
    expect(screen.getByRole("img", { name: "Imagem.png" })).toBeTruthy();
  });

  it("fetches another file only when opened, and opens it as a PDF only when its bytes say so", async () => {
    const client = new FakeApiClient();
    client.fileAnswer = async () => new Blob(["%PDF-1.7 …"], { type: "application/pdf" });
    renderAttachments([pdfPart], client);
    expect(screen.getByText("PDF · Abrir ficheiro")).toBeTruthy();
    expect(client.fileCalls).toHaveLength(0);
    fireEvent.click(screen.getByRole("button", { name: "Abrir contrato.pdf" }));
    await settle();
    expect(client.fileCalls).toHaveLength(1);
    expect(screen.getByRole("dialog", { name: "Pré-visualização de contrato.pdf" })).toBeTruthy();
    // The PDF opens inside the dialog: the shell refuses new windows.
    fireEvent.click(await screen.findByRole("button", { name: "Abrir PDF" }));
    expect(screen.getByTitle("PDF contrato.pdf").getAttribute("src")).toBe("blob:f1");
  });

  it("offers a file that only claims to be a PDF for download, not as a PDF", async () => {
    const client = new FakeApiClient();
    client.fileAnswer = async () => new Blob(["<html>"], { type: "application/pdf" });
    renderAttachments([pdfPart], client);
    fireEvent.click(screen.getByRole("button", { name: "Abrir contrato.pdf" }));
    // The stage's own download link appears once the file is read.
    expect((await screen.findByText("Descarregar ficheiro")).tagName).toBe("A");
    expect(screen.queryByRole("button", { name: "Abrir PDF" })).toBeNull();
  });

  it("saves through the app's save dialog, one save at a time", async () => {
    const client = new FakeApiClient();
    const blob = new Blob(["png"]);
    client.fileAnswer = async () => blob;
    let finish!: () => void;
    const platform = fakePlatform({ saveBlob: vi.fn(() => new Promise<void>((resolve) => (finish = resolve))) });
    renderAttachments([imagePart], client, platform);
    await settle();
    const link = screen.getByRole("link", { name: "Descarregar imagem" });
    expect(fireEvent.click(link)).toBe(false);
    fireEvent.click(link);
    expect(platform.saveBlob).toHaveBeenCalledTimes(1);
    expect(platform.saveBlob).toHaveBeenCalledWith(blob, "Imagem.png");
    await act(async () => finish());
    fireEvent.click(link);
    expect(platform.saveBlob).toHaveBeenCalledTimes(2);
  });

  it("says the file could not be saved when there is nothing to save yet", () => {
    const client = new FakeApiClient();
    client.fileAnswer = () => new Promise(() => undefined);
    const { platform } = renderAttachments([imagePart], client);
    fireEvent.click(screen.getByRole("link", { name: "Descarregar imagem" }));
    expect(platform?.saveBlob).not.toHaveBeenCalled();
    expect(currentToasts().map((entry) => entry.message)).toEqual([
      "Não foi possível guardar o ficheiro. Tenta novamente.",
    ]);
  });

  it("shows an inline image without a fetch, on the checkerboard when it has no background", () => {
    const client = new FakeApiClient();
    const inline: MessagePart = {
      type: "image",
      mediaType: "image/png",
      source: { kind: "base64", data: "iVBORw0KGgo=" },
      generation: { background: "transparent" },
    };
    renderAttachments([inline], client);
    expect(client.fileCalls).toHaveLength(0);
    expect(screen.getByRole("img").getAttribute("src")).toBe("data:image/png;base64,iVBORw0KGgo=");
    expect(screen.getByText("PNG · Sem fundo")).toBeTruthy();
    expect(document.querySelector(".vn-image-preview.vn-transparent-preview")).toBeTruthy();
  });

  it("toggles the viewer between fitting the screen and the original size, and closes on Escape", async () => {
    const client = new FakeApiClient();
    client.fileAnswer = async () => new Blob(["png"]);
    renderAttachments([imagePart], client);
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Abrir Imagem.png" }));
    const stage = document.querySelector(".vn-attachment-stage")!;
    const toggle = screen.getByRole("button", { name: "Ver imagem no tamanho original" });
    expect(toggle.getAttribute("title")).toBe("Tamanho original");
    fireEvent.click(toggle);
    expect(stage.classList.contains("is-actual-size")).toBe(true);
    expect(screen.getByRole("button", { name: "Ajustar imagem ao ecrã" }).getAttribute("aria-pressed")).toBe("true");
    const viewerImage = stage.querySelector("img")!;
    fireEvent.doubleClick(viewerImage);
    expect(stage.classList.contains("is-actual-size")).toBe(false);
    fireEvent.keyDown(screen.getByRole("dialog"), { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("fails at once without a file member in the client", () => {
    render(<MessageAttachments parts={[imagePart]} />);
    expect(screen.getByText("Não foi possível carregar")).toBeTruthy();
  });
});
