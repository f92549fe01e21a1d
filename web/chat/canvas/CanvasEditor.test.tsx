import { act, fireEvent, screen, waitFor } from "@testing-library/react";
import { useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { artifactFromText, type CanvasDocument } from "../markdown/artifacts";
import {
  deferred,
  failure,
  fakeService,
  json,
  renderWithServices,
  type FakeService,
} from "../screen/testing/fakeService";
import { CanvasEditor } from "./CanvasEditor";

/** The canvas as the chat screen holds it: updates replace the document. */
function Holder({ initial, next }: { initial: CanvasDocument; next?: CanvasDocument }) {
  const [doc, setDoc] = useState(initial);
  return (
    <>
      <CanvasEditor doc={doc} onUpdate={setDoc} onClose={() => undefined} />
      {next ? (
        <button type="button" onClick={() => setDoc(next)}>
          outro documento
        </button>
      ) : null}
    </>
  );
}

let downloads: Array<{ name: string; text: Promise<string> }>;
let service: FakeService;

beforeEach(() => {
  downloads = [];
  const blobs = new Map<string, Blob>();
  vi.stubGlobal(
    "URL",
    Object.assign(URL, {
      createObjectURL: (blob: Blob) => {
        const url = `blob:canvas/${blobs.size}`;
        blobs.set(url, blob);
        return url;
      },
      revokeObjectURL: vi.fn(),
    }),
  );
  vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
    const blob = blobs.get(this.href) ?? new Blob();
    const text = new Promise<string>((resolve) => {
      const reader = new FileReader();
      reader.onload = () => resolve(reader.result as string);
      reader.readAsText(blob);
    });
    downloads.push({ name: this.download, text });
  });
  let created = 0;
  service = fakeService({
    "POST /api/artifacts": (_request, body) => json({ artifact: { ...(body as object), id: `a${++created}` } }),
    "PATCH /api/artifacts/a1": (_request, body) => json({ artifact: { ...(body as object), id: "a1" } }),
  });
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const pythonCode = "def saudar(nome):\n    print(f'Olá, {nome}!')\n\nsaudar('Ana')";
const pythonReply = `\`\`\`python\n${pythonCode}\n\`\`\``;

describe("CanvasEditor", () => {
  it("a reply that is one python fence shows as python code and downloads as .py", async () => {
    const { container } = renderWithServices(
      <Holder initial={artifactFromText("1", pythonReply, "Saudação")} />,
      service,
    );
    expect(screen.getByText("python", { selector: ".vn-canvas-kind" })).toBeTruthy();
    expect(container.querySelector('.vn-canvas-md code[data-linguagem="python"]')?.textContent).toContain(
      "def saudar(nome):",
    );
    fireEvent.click(screen.getByRole("button", { name: "Transferir" }));
    expect(downloads.map((entry) => entry.name)).toEqual(["Saudação.py"]);
    expect(await downloads[0]?.text).toBe(pythonCode);
  });

  it("a document titled only with punctuation downloads as canvas.md", () => {
    renderWithServices(<Holder initial={artifactFromText("1", "Um texto qualquer.", "?!…")} />, service);
    expect(screen.getByText("documento", { selector: ".vn-canvas-kind" })).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Transferir" }));
    expect(downloads.map((entry) => entry.name)).toEqual(["canvas.md"]);
  });

  it("keeps versions: an unsaved edit is dropped by picking a version; saving needs a change", () => {
    renderWithServices(<Holder initial={artifactFromText("1", "primeira", "Notas")} />, service);
    const saveVersion = () => screen.getByRole<HTMLButtonElement>("button", { name: "Guardar versão" });
    expect(saveVersion().disabled).toBe(true);
    fireEvent.click(screen.getByRole("button", { name: "Editar" }));
    const editor = () => screen.getByRole<HTMLTextAreaElement>("textbox", { name: "Editor do canvas" });
    fireEvent.change(editor(), { target: { value: "segunda" } });
    expect(screen.getByTitle("Alterações por guardar")).toBeTruthy();
    fireEvent.click(saveVersion());
    expect(screen.getByRole("button", { name: "v2" }).getAttribute("aria-pressed")).toBe("true");
    expect(screen.queryByTitle("Alterações por guardar")).toBeNull();

    fireEvent.change(editor(), { target: { value: "terceira, por guardar" } });
    fireEvent.click(screen.getByRole("button", { name: "v1" }));
    expect(editor().value).toBe("primeira");
    expect(saveVersion().disabled).toBe(true);
    expect(screen.queryByRole("button", { name: "v3" })).toBeNull();
  });

  it("the first save creates the artifact and the second updates the same one", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    renderWithServices(
      <Holder initial={{ ...artifactFromText("1", pythonReply, "Saudação"), conversationId: "c1" }} />,
      service,
    );
    fireEvent.click(screen.getByRole("button", { name: "Guardar nos Artefactos" }));
    await screen.findByRole("button", { name: "Atualizar nos Artefactos" });
    expect(service.calls("POST", "/api/artifacts").map((call) => call.body)).toEqual([
      { title: "Saudação", kind: "code", language: "python", content: pythonCode, conversationId: "c1" },
    ]);
    act(() => {
      vi.advanceTimersByTime(1800);
    });
    fireEvent.click(screen.getByRole("button", { name: "Editar" }));
    fireEvent.change(screen.getByRole("textbox", { name: "Editor do canvas" }), { target: { value: "print(1)" } });
    fireEvent.click(screen.getByRole("button", { name: "Atualizar nos Artefactos" }));
    await waitFor(() => expect(service.calls("PATCH", "/api/artifacts/a1")).toHaveLength(1));
    expect(service.calls("PATCH", "/api/artifacts/a1")[0]?.body).toEqual({ title: "Saudação", content: "print(1)" });
    expect(service.calls("POST", "/api/artifacts")).toHaveLength(1);
  });

  it("a failed save shows nothing and lets the user try again", async () => {
    service.routes["POST /api/artifacts"] = () => failure(500);
    renderWithServices(<Holder initial={artifactFromText("1", "texto", "Notas")} />, service);
    const button = screen.getByRole<HTMLButtonElement>("button", { name: "Guardar nos Artefactos" });
    fireEvent.click(button);
    expect(button.disabled).toBe(true);
    await waitFor(() => expect(button.disabled).toBe(false));
    expect(screen.getByRole("button", { name: "Guardar nos Artefactos" })).toBe(button);
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("a save that answers after another document arrived does not bind that document to the old artifact", async () => {
    const answer = deferred<Response>();
    service.routes["POST /api/artifacts"] = () => answer.promise;
    renderWithServices(
      <Holder initial={artifactFromText("1", "primeiro", "A")} next={artifactFromText("2", "segundo", "B")} />,
      service,
    );
    fireEvent.click(screen.getByRole("button", { name: "Guardar nos Artefactos" }));
    fireEvent.click(screen.getByRole("button", { name: "outro documento" }));
    expect(screen.getByRole<HTMLInputElement>("textbox", { name: "Título do canvas" }).value).toBe("B");
    answer.resolve(json({ artifact: { id: "a1" } }));
    await act(async () => undefined);
    const save = screen.getByRole<HTMLButtonElement>("button", { name: "Guardar nos Artefactos" });
    expect(save.disabled).toBe(false);
  });

  it("a changed title reaches the document when the field is left", () => {
    const onUpdate = vi.fn();
    const doc = artifactFromText("1", "texto", "Notas");
    renderWithServices(<CanvasEditor doc={doc} onUpdate={onUpdate} onClose={() => undefined} />, service);
    const field = screen.getByRole("textbox", { name: "Título do canvas" });
    fireEvent.change(field, { target: { value: "Notas finais" } });
    fireEvent.blur(field);
    expect(onUpdate).toHaveBeenCalledWith({ ...doc, title: "Notas finais" });
  });
});
