import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { displayPreferencesEvent, displayPreferencesKey, ErroDoServidor, TransportProvider } from "../../foundation";
import type { Attachment } from "../records";
import { Composer, type ComposerProps } from "./Composer";
import { FakeApiClient, uploaded } from "./testing/fakeApiClient";

type Props = Partial<ComposerProps>;

function renderComposer(props: Props = {}, client = new FakeApiClient()) {
  const onSend = props.onSend ?? vi.fn();
  const tree = (next: Props) => (
    <TransportProvider transport={client}>
      <Composer onSend={onSend} {...props} {...next} />
    </TransportProvider>
  );
  const view = render(tree({}));
  return {
    ...view,
    client,
    onSend,
    input: () => screen.getByRole<HTMLTextAreaElement>("textbox"),
    update: (next: Props) => view.rerender(tree(next)),
  };
}

const type = (input: HTMLTextAreaElement, text: string) => fireEvent.change(input, { target: { value: text } });
const file = (name: string, type: string) => new File(["conteúdo"], name, { type });
const drop = (files: File[]) =>
  fireEvent.drop(document.querySelector(".vn-composer")!, { dataTransfer: { files, types: ["Files"] } });
const draft = (key: string) => localStorage.getItem(`vn-draft-${key}`);
/** Lets the upload loop take its next step. */
const settle = () => act(async () => undefined);

beforeEach(() => {
  localStorage.clear();
  URL.createObjectURL = vi.fn(() => `blob:preview-${Math.random()}`);
  URL.revokeObjectURL = vi.fn();
});
afterEach(() => vi.unstubAllGlobals());

describe("drafts", () => {
  it("takes each conversation's stored draft on a switch and never writes the old text over it", () => {
    localStorage.setItem("vn-draft-B", "rascunho de B");
    const { input, update } = renderComposer({ draftKey: "A" });
    type(input(), "texto de A");
    expect(draft("A")).toBe("texto de A");

    update({ draftKey: "B" });
    expect(input().value).toBe("rascunho de B");
    expect(draft("B")).toBe("rascunho de B");
    expect(draft("A")).toBe("texto de A");

    update({ draftKey: "A" });
    expect(input().value).toBe("texto de A");
  });

  it("shows an empty field for a conversation without a draft, the old text staying under its own key", () => {
    const { input, update } = renderComposer({ draftKey: "A" });
    type(input(), "quase pronto");
    update({ draftKey: "B" });
    expect(input().value).toBe("");
    expect(draft("B")).toBeNull();
    expect(draft("A")).toBe("quase pronto");
    type(input(), "outra coisa");
    expect(draft("B")).toBe("outra coisa");
    update({ draftKey: "A" });
    expect(input().value).toBe("quase pronto");
  });

  it("restores the draft of a new conversation on mount and removes it when the text is cleared", () => {
    localStorage.setItem("vn-draft-nova", "começo");
    const { input } = renderComposer({ conversationId: null });
    expect(input().value).toBe("começo");
    type(input(), "");
    expect(draft("nova")).toBeNull();
  });

  it("removes the draft on send and stores it again, with the error, when the send is refused", async () => {
    let refuse!: (error: unknown) => void;
    const onSend = vi.fn(() => new Promise((_resolve, reject) => (refuse = reject)));
    const { input } = renderComposer({ draftKey: "c1", onSend });
    type(input(), "  pedido  ");
    fireEvent.keyDown(input(), { key: "Enter" });
    expect(onSend).toHaveBeenCalledWith("pedido", []);
    expect(draft("c1")).toBeNull();
    expect(input().disabled).toBe(true);

    await act(async () => refuse(new ErroDoServidor("O VornWork não está disponível neste cliente.", 400)));
    expect(input().disabled).toBe(false);
    expect(input().value).toBe("  pedido  ");
    expect(draft("c1")).toBe("  pedido  ");
    expect(screen.getByRole("alert").textContent).toBe("O VornWork não está disponível neste cliente.");
  });
});

describe("sending", () => {
  it("sends with Enter and clears at once when the screen does not return a promise", () => {
    const { input, onSend } = renderComposer();
    type(input(), "Olá");
    fireEvent.keyDown(input(), { key: "Enter", shiftKey: true });
    expect(onSend).not.toHaveBeenCalled();
    fireEvent.keyDown(input(), { key: "Enter", isComposing: true });
    expect(onSend).not.toHaveBeenCalled();
    fireEvent.keyDown(input(), { key: "Enter" });
    expect(onSend).toHaveBeenCalledWith("Olá", []);
    expect(input().value).toBe("");
  });

  it("follows the send shortcut preference live: with modifier, Enter is a new line and Ctrl+Enter sends", () => {
    const { input, onSend } = renderComposer();
    act(() => {
      localStorage.setItem(displayPreferencesKey, JSON.stringify({ sendShortcut: "modifier" }));
      window.dispatchEvent(new Event(displayPreferencesEvent));
    });
    type(input(), "linha");
    expect(fireEvent.keyDown(input(), { key: "Enter" })).toBe(true);
    expect(onSend).not.toHaveBeenCalled();
    expect(fireEvent.keyDown(input(), { key: "Enter", ctrlKey: true })).toBe(false);
    expect(onSend).toHaveBeenCalledWith("linha", []);
  });

  it("sends nothing without text or attachments", () => {
    const { input, onSend } = renderComposer();
    type(input(), "   ");
    fireEvent.keyDown(input(), { key: "Enter" });
    expect(onSend).not.toHaveBeenCalled();
    expect(screen.getByRole("button", { name: "Enviar" })).toHaveProperty("disabled", true);
  });

  it("offers Parar while a reply streams with nothing typed, and Parar e enviar once something is", () => {
    const onStop = vi.fn();
    const { input } = renderComposer({ streaming: true, onStop });
    fireEvent.click(screen.getByRole("button", { name: "Parar" }));
    expect(onStop).toHaveBeenCalled();
    type(input(), "outra pergunta");
    const send = screen.getByRole("button", { name: "Parar e enviar" });
    expect(send.getAttribute("title")).toBe("Para a resposta atual e envia");
    expect(screen.queryByRole("button", { name: "Parar" })).toBeNull();
  });
});

describe("slash commands", () => {
  it("lists the matching commands and replaces the text with the first template on Enter or Tab", () => {
    const { input, onSend } = renderComposer();
    type(input(), "/tr");
    expect(screen.getByRole("menuitem").textContent).toBe("/traduzirTraduzir");
    fireEvent.keyDown(input(), { key: "Enter" });
    expect(input().value).toBe("Traduz para inglês o seguinte texto:\n\n");
    expect(onSend).not.toHaveBeenCalled();
    expect(screen.queryByRole("menu")).toBeNull();

    type(input(), "/co");
    fireEvent.keyDown(input(), { key: "Tab" });
    expect(input().value).toBe("Corrige a ortografia e a gramática deste texto, mantendo o tom:\n\n");
  });

  it("applies a command chosen with the pointer and keeps the input focused", () => {
    const { input } = renderComposer();
    input().focus();
    type(input(), "/");
    fireEvent.click(screen.getByRole("menuitem", { name: /\/ideias/ }));
    expect(input().value).toBe("Dá-me 5 ideias criativas para: ");
    expect(document.activeElement).toBe(input());
  });

  it("shows no menu once the text holds a line break", () => {
    const { input } = renderComposer();
    type(input(), "/resumir\n");
    expect(screen.queryByRole("menu")).toBeNull();
  });
});

describe("attachments", () => {
  it("uploads dropped files one after another; a failing one shows its message and the rest still go", async () => {
    const { input, client, onSend } = renderComposer({ conversationId: "c7" });
    type(input(), "vê estes");
    drop([file("a.pdf", "application/pdf"), file("grande.zip", "application/zip"), file("c.txt", "text/plain")]);
    await settle();
    expect(client.uploadCalls).toHaveLength(1);
    expect(client.uploadCalls[0]?.conversationId).toBe("c7");
    expect(screen.getByRole("status", { name: "A carregar a.pdf" })).toBeTruthy();
    const send = screen.getByRole("button", { name: "Enviar" });
    expect(send.getAttribute("title")).toBe("A carregar anexo…");
    expect(send).toHaveProperty("disabled", true);

    await act(async () => client.uploadCalls[0]?.resolve(uploaded("f1", "a.pdf", "application/pdf", "d1")));
    await act(async () => client.uploadCalls[1]?.reject(new ErroDoServidor("O ficheiro é demasiado grande.", 413)));
    await act(async () => client.uploadCalls[2]?.resolve(uploaded("f3", "c.txt", "text/plain")));

    expect(client.uploadCalls).toHaveLength(3);
    expect(screen.getByRole("alert").textContent).toBe("O ficheiro é demasiado grande.");
    expect(input().value).toBe("vê estes");
    const chips = screen.getByRole("list", { name: "Anexos" });
    expect(chips.textContent).toBe("a.pdfDocumentoc.txtTXT");

    fireEvent.click(screen.getByRole("button", { name: "Enviar" }));
    expect(onSend).toHaveBeenCalledWith("vê estes", [
      { id: "f1", fileName: "a.pdf", mediaType: "application/pdf", documentId: "d1" },
      { id: "f3", fileName: "c.txt", mediaType: "text/plain" },
    ]);
    expect(screen.queryByRole("list", { name: "Anexos" })).toBeNull();
  });

  it("refuses images while they cannot be processed and still uploads the other files", async () => {
    const { client } = renderComposer({ supportsVision: false });
    drop([file("foto.png", "image/png"), file("nota.md", "text/markdown")]);
    await settle();
    expect(screen.getByRole("alert").textContent).toBe("Não é possível processar imagens de momento.");
    expect(client.uploadCalls.map((call) => (call.file as File).name)).toEqual(["nota.md"]);
    expect(URL.createObjectURL).not.toHaveBeenCalled();
  });

  it("says falha no upload for a lost connection and revokes the image's preview", async () => {
    const { client, input } = renderComposer({ supportsVision: true });
    type(input(), "texto");
    fireEvent.paste(input(), { clipboardData: { files: [file("ecra.png", "image/png")] } });
    await settle();
    expect(URL.createObjectURL).toHaveBeenCalledTimes(1);
    await act(async () => client.uploadCalls[0]?.reject(new TypeError("Failed to fetch")));
    expect(screen.getByRole("alert").textContent).toBe("falha no upload");
    expect(URL.revokeObjectURL).toHaveBeenCalledTimes(1);
    expect(input().value).toBe("texto");
  });

  it("drops the answer of an upload whose chip was removed", async () => {
    const { client } = renderComposer();
    drop([file("a.pdf", "application/pdf")]);
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Remover a.pdf" }));
    await act(async () => client.uploadCalls[0]?.resolve(uploaded("f1", "a.pdf", "application/pdf")));
    expect(screen.queryByRole("list", { name: "Anexos" })).toBeNull();
  });

  it("keeps attachments out of image mode", async () => {
    const { client, input, onSend } = renderComposer({ imageMode: true, onImageModeChange: vi.fn() });
    drop([file("a.pdf", "application/pdf")]);
    await settle();
    await act(async () => client.uploadCalls[0]?.resolve(uploaded("f1", "a.pdf", "application/pdf")));
    type(input(), "um gato");
    fireEvent.keyDown(input(), { key: "Enter" });
    expect(onSend).not.toHaveBeenCalled();
    expect(screen.getByRole("alert").textContent).toBe(
      "Para criar uma imagem, retira os anexos e descreve o que queres ver.",
    );
    expect(screen.getByRole("textbox", { name: "Descreve a imagem" })).toBeTruthy();
  });

  it("tracks a drag of files over the composer with an enter and leave count", () => {
    renderComposer();
    const box = document.querySelector(".vn-composer")!;
    const files = { dataTransfer: { types: ["Files"] } };
    fireEvent.dragEnter(box, files);
    fireEvent.dragEnter(box.querySelector("textarea")!, files);
    fireEvent.dragLeave(box.querySelector("textarea")!, files);
    expect(box.classList.contains("vn-composer-dragover")).toBe(true);
    fireEvent.dragLeave(box, files);
    expect(box.classList.contains("vn-composer-dragover")).toBe(false);
  });
});

describe("text from elsewhere", () => {
  const pdf: Attachment = { id: "f1", fileName: "a.pdf", mediaType: "application/pdf" };

  it("puts a failed send back in front of what was typed, attachments first, and clears the hand-back", async () => {
    const onDevolvida = vi.fn();
    const { input, update } = renderComposer({ onDevolvida });
    type(input(), "entretanto");
    update({ devolvida: { texto: "a mensagem", anexos: [pdf], n: 1 } });
    expect(input().value).toBe("a mensagem\n\nentretanto");
    expect(screen.getByRole("list", { name: "Anexos" }).textContent).toContain("a.pdf");
    expect(screen.getByRole("alert").textContent).toBe(
      "A mensagem não foi enviada — voltou para aqui para a reenviares.",
    );
    expect(onDevolvida).toHaveBeenCalledTimes(1);
    update({ devolvida: { texto: "a mensagem", anexos: [pdf], n: 1 } });
    expect(onDevolvida).toHaveBeenCalledTimes(1);
  });

  it("selects the bracketed placeholder of a VornWork request on the next frame", async () => {
    const { input, update } = renderComposer();
    update({ preencher: { texto: "Compra em [site] o mais barato", n: 901 } });
    expect(input().value).toBe("Compra em [site] o mais barato");
    await act(() => new Promise((resolve) => requestAnimationFrame(() => resolve(undefined))));
    expect(document.activeElement).toBe(input());
    expect([input().selectionStart, input().selectionEnd]).toEqual([10, 16]);
  });

  it("waits for the field to hold the request's text before selecting its placeholder", () => {
    const frames: FrameRequestCallback[] = [];
    vi.stubGlobal("requestAnimationFrame", (callback: FrameRequestCallback) => frames.push(callback));
    vi.stubGlobal("cancelAnimationFrame", () => undefined);
    const { input, update } = renderComposer();
    update({ preencher: { texto: "Compra em [site] o mais barato", n: 903 } });
    // Under load the frame can come before the field holds the text.
    const committed = input().value;
    input().value = "";
    act(() => frames.shift()?.(0));
    input().value = committed;
    act(() => frames.shift()?.(0));
    expect(document.activeElement).toBe(input());
    expect([input().selectionStart, input().selectionEnd]).toEqual([10, 16]);
  });

  it("does not put the same request in again when another composer mounts", () => {
    const first = renderComposer({ preencher: { texto: "uma vez", n: 902 } });
    first.unmount();
    // Its draft would bring the text back on its own.
    localStorage.clear();
    const second = renderComposer({ preencher: { texto: "uma vez", n: 902 } });
    expect(second.input().value).toBe("");
  });
});

describe("dictation", () => {
  it("shows its own text when the microphone is refused and goes back to idle", async () => {
    vi.stubGlobal("AudioContext", function AudioContext() {});
    vi.stubGlobal(
      "navigator",
      Object.create(navigator, {
        mediaDevices: {
          value: {
            getUserMedia: vi.fn(async () => Promise.reject(new DOMException("Permission denied", "NotAllowedError"))),
          },
        },
      }),
    );
    renderComposer();
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Ditar" })));
    expect(screen.getByRole("alert").textContent).toBe("não foi possível abrir o micro");
    expect(screen.getByRole("button", { name: "Ditar" })).toHaveProperty("disabled", false);
    expect(document.querySelector(".vn-recording")).toBeNull();
  });
});

describe("plus menu", () => {
  it("opens on its first item, moves round with the arrows and gives the focus back on Escape", () => {
    renderComposer({
      plusMenu: (
        <button type="button" role="menuitemcheckbox" aria-checked="true">
          Drive
        </button>
      ),
    });
    const plus = screen.getByRole("button", { name: "Anexar e conectores" });
    fireEvent.click(plus);
    const menu = screen.getByRole("menu", { name: "Anexar e conectores" });
    expect(document.activeElement?.textContent).toBe("Anexar ficheiros");
    fireEvent.keyDown(menu, { key: "ArrowDown" });
    expect(document.activeElement?.textContent).toBe("Drive");
    fireEvent.keyDown(menu, { key: "ArrowDown" });
    expect(document.activeElement?.textContent).toBe("Anexar ficheiros");
    fireEvent.keyDown(menu, { key: "ArrowUp" });
    expect(document.activeElement?.textContent).toBe("Drive");
    fireEvent.keyDown(document, { key: "Escape" });
    expect(screen.queryByRole("menu", { name: "Anexar e conectores" })).toBeNull();
    expect(document.activeElement).toBe(plus);
  });

  it("closes on a press outside and when its slot goes away", () => {
    const { update } = renderComposer({ plusMenu: <button type="button">Drive</button> });
    fireEvent.click(screen.getByRole("button", { name: "Anexar e conectores" }));
    fireEvent.mouseDown(document.body);
    expect(screen.queryByRole("menu", { name: "Anexar e conectores" })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Anexar e conectores" }));
    update({ plusMenu: undefined });
    expect(screen.queryByRole("menu")).toBeNull();
    expect(screen.getByRole("button", { name: "Anexar ficheiro" }).getAttribute("title")).toBe("Anexar");
  });
});
