import { act, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { currentToasts, dismissToast } from "../../foundation";
import { fakePlatform } from "../testing/renderMarkdown";
import { failure, fakeService, json, renderWithServices } from "../screen/testing/fakeService";
import { ArtifactsPanel } from "./ArtifactsPanel";

function artifact(id: string, fields: Record<string, unknown> = {}) {
  return {
    id,
    title: `Artefacto ${id}`,
    kind: "markdown",
    language: null,
    content: `Conteúdo de ${id}`,
    updatedAt: "2025-06-03T10:00:00Z",
    ...fields,
  };
}

const toasts = () => currentToasts().map((entry) => entry.message);

// Reverted changes also write a console line; the toasts are what these tests read.
beforeEach(() => vi.spyOn(console, "error").mockImplementation(() => undefined));
afterEach(() => {
  for (const entry of currentToasts()) dismissToast(entry.id);
  vi.unstubAllGlobals();
});

function renderPanel(list: unknown[], routes = {}) {
  const service = fakeService({ "GET /api/artifacts": () => json({ artifacts: list }), ...routes });
  const onClose = vi.fn();
  const onOpen = vi.fn();
  const platform = fakePlatform();
  const view = renderWithServices(<ArtifactsPanel onClose={onClose} onOpen={onOpen} />, service, platform);
  return { ...view, service, onClose, onOpen };
}

const row = (title: string) => screen.getByText(title).closest(".vn-artifact-row") as HTMLElement;

describe("ArtifactsPanel", () => {
  it.each([
    [4, false],
    [5, true],
  ])("with %i artifacts the search field shows: %s", async (count, shown) => {
    renderPanel(Array.from({ length: count }, (_, index) => artifact(`a${index}`)));
    await screen.findByText("Artefacto a0");
    expect(screen.getByText(String(count), { selector: ".vn-artifact-count" })).toBeTruthy();
    expect(screen.queryByRole("searchbox", { name: "Procurar artefactos" }) !== null).toBe(shown);
  });

  it("finds titles and contents without accents, and says when nothing matches", async () => {
    renderPanel([
      artifact("a1", { title: "Plano de Ação" }),
      artifact("a2", { content: "Custos de manutenção" }),
      ...["a3", "a4", "a5"].map((id) => artifact(id)),
    ]);
    const field = await screen.findByRole("searchbox", { name: "Procurar artefactos" });
    fireEvent.change(field, { target: { value: " acao " } });
    expect(screen.getByText("Plano de Ação")).toBeTruthy();
    expect(screen.queryByText("Artefacto a2")).toBeNull();
    fireEvent.change(field, { target: { value: "MANUTENCAO" } });
    expect(screen.getByText("Artefacto a2")).toBeTruthy();
    fireEvent.change(field, { target: { value: "xyz" } });
    expect(screen.getByText("Nenhum artefacto com “xyz”.")).toBeTruthy();
  });

  it("shows a failed load with a retry that loads again", async () => {
    let answer = () => failure(500);
    renderPanel([], { "GET /api/artifacts": () => answer() });
    await screen.findByText("Não foi possível carregar os artefactos. Não significa que os tenhas perdido.");
    answer = () => json({ artifacts: [] });
    fireEvent.click(screen.getByRole("button", { name: "Tentar de novo" }));
    await screen.findByText("Ainda não há artefactos");
  });

  it("opens a row in the canvas, or its conversation", async () => {
    const { onOpen, onClose, platform } = renderPanel([
      artifact("a1", { kind: "code", language: "go", conversationId: "c9" }),
    ]);
    fireEvent.click(await screen.findByRole("button", { name: /Artefacto a1/ }));
    expect(onOpen).toHaveBeenCalledWith(expect.objectContaining({ id: "a1", kind: "code", language: "go" }));
    fireEvent.click(within(row("Artefacto a1")).getByRole("button", { name: "Abrir a conversa" }));
    expect(onClose).toHaveBeenCalled();
    expect(platform.navigate).toHaveBeenCalledWith("/chat/c9");
  });

  it("a failed rename puts the old name back with its notice; Escape in the field keeps the dialog open", async () => {
    const { onClose, service } = renderPanel([artifact("a1")], { "PATCH /api/artifacts/a1": () => failure(500) });
    await screen.findByText("Artefacto a1");
    fireEvent.click(within(row("Artefacto a1")).getByRole("button", { name: "Mudar o nome" }));
    let field = screen.getByRole("textbox", { name: "Novo nome do artefacto" });
    fireEvent.keyDown(field, { key: "Escape" });
    expect(onClose).not.toHaveBeenCalled();

    fireEvent.click(within(row("Artefacto a1")).getByRole("button", { name: "Mudar o nome" }));
    field = screen.getByRole("textbox", { name: "Novo nome do artefacto" });
    fireEvent.change(field, { target: { value: "Novo nome" } });
    fireEvent.keyDown(field, { key: "Enter" });
    expect(screen.getByText("Novo nome")).toBeTruthy();
    await screen.findByText("Artefacto a1");
    expect(service.calls("PATCH", "/api/artifacts/a1").map((call) => call.body)).toEqual([{ title: "Novo nome" }]);
    expect(toasts()).toEqual(["Não foi possível mudar o nome."]);
  });

  it("deletes on the second press; a failed delete brings the row back at its place", async () => {
    const { service } = renderPanel([artifact("a1"), artifact("a2"), artifact("a3")], {
      "DELETE /api/artifacts/a2": () => failure(500),
    });
    await screen.findByText("Artefacto a2");
    const del = () => within(row("Artefacto a2")).getByRole("button", { name: /Apagar/ });
    fireEvent.click(del());
    expect(del().getAttribute("aria-label")).toBe("Apagar mesmo?");
    expect(del().classList.contains("vn-artifact-del-armed")).toBe(true);
    // Arming another row disarms this one.
    fireEvent.click(within(row("Artefacto a3")).getByRole("button", { name: /Apagar/ }));
    expect(del().getAttribute("aria-label")).toBe("Apagar artefacto");

    fireEvent.click(del());
    fireEvent.click(del());
    expect(screen.queryByText("Artefacto a2")).toBeNull();
    await screen.findByText("Artefacto a2");
    const titles = [...document.querySelectorAll(".vn-artifact-title")].map((element) => element.textContent);
    expect(titles).toEqual(["Artefacto a1", "Artefacto a2", "Artefacto a3"]);
    expect(service.calls("DELETE", "/api/artifacts/a2")).toHaveLength(1);
    expect(toasts()).toEqual(["Não foi possível apagar o artefacto."]);
  });

  it("a copy the platform refuses says how to copy by hand", async () => {
    const service = fakeService({ "GET /api/artifacts": () => json({ artifacts: [artifact("a1")] }) });
    const platform = fakePlatform({ copyText: vi.fn(async () => Promise.reject(new Error("recusado"))) });
    renderWithServices(<ArtifactsPanel onClose={vi.fn()} onOpen={vi.fn()} />, service, platform);
    await screen.findByText("Artefacto a1");
    fireEvent.click(within(row("Artefacto a1")).getByRole("button", { name: "Copiar" }));
    await waitFor(() => expect(toasts()).toEqual(["O browser não deixou copiar. Abre o artefacto e copia à mão."]));
    expect(platform.copyText).toHaveBeenCalledWith("Conteúdo de a1");
  });

  it("Escape, Fechar and the backdrop close the dialog", async () => {
    const { onClose, container } = renderPanel([]);
    await screen.findByText("Ainda não há artefactos");
    fireEvent.keyDown(document, { key: "Escape" });
    fireEvent.click(screen.getByRole("button", { name: "Fechar" }));
    fireEvent.mouseDown(container.querySelector(".vn-modal-backdrop") as HTMLElement);
    await act(async () => undefined);
    expect(onClose).toHaveBeenCalledTimes(3);
  });
});
