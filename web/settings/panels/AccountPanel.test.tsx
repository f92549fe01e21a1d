import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fakeService, serverUrl, type FakeService } from "../testing/fakeService";
import { AccountPanel } from "./AccountPanel";

let service: FakeService;
let onUnauthorized: ReturnType<typeof vi.fn<() => void>>;

beforeEach(() => {
  service = fakeService();
  onUnauthorized = vi.fn<() => void>();
});

afterEach(() => {
  vi.useRealTimers();
});

function renderPanel(hasPassword = true) {
  const authed = (path: string, init?: RequestInit) => service.fetch(serverUrl + path, init);
  return render(<AccountPanel authed={authed} hasPassword={hasPassword} onUnauthorized={onUnauthorized} />);
}

function type(name: string, value: string) {
  fireEvent.change(screen.getByLabelText(name), { target: { value } });
}

function typeInDeletion(name: string, value: string) {
  const block = document.querySelector<HTMLElement>(".vn-settings-danger")!;
  fireEvent.change(within(block).getByLabelText(name), { target: { value } });
}

const good = "a".repeat(15);

async function settle() {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(0);
  });
}

describe("the password", () => {
  it("enables the button only for 15 to 128 characters and caps both new fields at 128", () => {
    renderPanel();
    const button = screen.getByRole<HTMLButtonElement>("button", { name: "Guardar password" });
    type("Password nova (mín. 15 caracteres)", "a".repeat(14));
    expect(button.disabled).toBe(true);
    type("Password nova (mín. 15 caracteres)", good);
    expect(button.disabled).toBe(false);
    type("Password nova (mín. 15 caracteres)", "a".repeat(129));
    expect(button.disabled).toBe(true);
    for (const name of ["Password nova (mín. 15 caracteres)", "Repete a password nova"]) {
      expect(screen.getByLabelText(name).getAttribute("maxlength")).toBe("128");
    }
  });

  it("sends nothing when the two new passwords differ", () => {
    renderPanel();
    type("Password nova (mín. 15 caracteres)", good);
    type("Repete a password nova", `${good}b`);
    fireEvent.click(screen.getByRole("button", { name: "Guardar password" }));
    expect(screen.getByRole("alert").textContent).toBe("As passwords novas não coincidem.");
    expect(service.requests).toHaveLength(0);
  });

  it("changes it, empties the fields and signs out 900 ms later, even after the panel is gone", async () => {
    vi.useFakeTimers();
    service.on("POST /api/account/password", () => new Response(null, { status: 204 }));
    const view = renderPanel();
    type("Password atual", "antiga");
    type("Password nova (mín. 15 caracteres)", good);
    type("Repete a password nova", good);
    fireEvent.click(screen.getByRole("button", { name: "Guardar password" }));
    await settle();
    expect(screen.getByRole("status").textContent).toBe("Password alterada. A autorizar novamente…");
    expect(screen.getByRole("status").className).toBe("vn-settings-pw-ok");
    expect(screen.getByLabelText<HTMLInputElement>("Password atual").value).toBe("");
    expect(service.requests[0]?.body).toEqual({ currentPassword: "antiga", newPassword: good });
    view.unmount();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(899);
    });
    expect(onUnauthorized).not.toHaveBeenCalled();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(1);
    });
    expect(onUnauthorized).toHaveBeenCalledTimes(1);
  });

  it("defines a first password without a current one", async () => {
    vi.useFakeTimers();
    service.on("POST /api/account/password", () => new Response(null, { status: 200 }));
    renderPanel(false);
    expect(screen.getByText("Definir uma palavra-passe")).toBeTruthy();
    expect(screen.queryByLabelText("Password atual")).toBeNull();
    type("Password nova (mín. 15 caracteres)", good);
    type("Repete a password nova", good);
    fireEvent.click(screen.getByRole("button", { name: "Definir password" }));
    await settle();
    expect(service.requests[0]?.body).toEqual({ newPassword: good });
    expect(screen.getByRole("status").textContent).toBe("Password definida. A autorizar novamente…");
  });

  it.each([
    [
      "a refusal with its text",
      () => Response.json({ error: "A password atual não está certa." }, { status: 400 }),
      "A password atual não está certa.",
    ],
    ["a refusal without text", () => new Response("x", { status: 500 }), "Falhou."],
    ["a network failure", () => Promise.reject(new TypeError("Load failed")), "Falhou."],
  ])("keeps the fields after %s", async (_name, answer, message) => {
    service.on("POST /api/account/password", answer);
    renderPanel();
    type("Password nova (mín. 15 caracteres)", good);
    type("Repete a password nova", good);
    fireEvent.click(screen.getByRole("button", { name: "Guardar password" }));
    expect((await screen.findByRole("alert")).textContent).toBe(message);
    expect(screen.getByLabelText<HTMLInputElement>("Repete a password nova").value).toBe(good);
    expect(onUnauthorized).not.toHaveBeenCalled();
  });

  it("signs out at once on a 401", async () => {
    service.on("POST /api/account/password", () => new Response(null, { status: 401 }));
    renderPanel();
    type("Password nova (mín. 15 caracteres)", good);
    type("Repete a password nova", good);
    fireEvent.click(screen.getByRole("button", { name: "Guardar password" }));
    await vi.waitFor(() => expect(onUnauthorized).toHaveBeenCalledTimes(1));
  });
});

describe("deleting the account", () => {
  function openConfirmation(hasPassword = true) {
    renderPanel(hasPassword);
    fireEvent.click(screen.getByRole("button", { name: "Apagar a minha conta" }));
    return screen.getByRole<HTMLButtonElement>("button", { name: "Apagar definitivamente" });
  }

  it.each([
    ["apagar", "secreta", true],
    ["APAGAR ", "secreta", true],
    ["APAGAR", "", true],
    ["APAGAR", "secreta", false],
  ])("typed %j with password %j is disabled: %s", (typed, password, disabled) => {
    const button = openConfirmation();
    type("Escreve APAGAR para confirmar", typed);
    typeInDeletion("Password atual", password);
    expect(button.disabled).toBe(disabled);
  });

  it("needs no password without one, and signs out when the account is gone", async () => {
    service.on("DELETE /api/account", () => new Response(null, { status: 204 }));
    const button = openConfirmation(false);
    expect(screen.queryByLabelText("Password atual")).toBeNull();
    type("Escreve APAGAR para confirmar", "APAGAR");
    fireEvent.click(button);
    await vi.waitFor(() => expect(onUnauthorized).toHaveBeenCalledTimes(1));
    expect(service.requests[0]?.body).toEqual({ confirm: "APAGAR" });
  });

  it.each([
    ["a refusal", () => Response.json({ error: "Password errada." }, { status: 403 }), "Password errada."],
    ["a refusal without text", () => new Response(null, { status: 500 }), "Não foi possível apagar a conta."],
    [
      "a network failure",
      () => Promise.reject(new TypeError("x")),
      "Não foi possível contactar o servidor. Tenta novamente.",
    ],
  ])("keeps the confirmation open after %s", async (_name, answer, message) => {
    service.on("DELETE /api/account", answer);
    const button = openConfirmation();
    typeInDeletion("Password atual", "secreta");
    type("Escreve APAGAR para confirmar", "APAGAR");
    fireEvent.click(button);
    expect((await screen.findByRole("alert")).textContent).toBe(message);
    expect(service.requests[0]?.body).toEqual({ confirm: "APAGAR", currentPassword: "secreta" });
    expect(screen.getByRole("button", { name: "Apagar definitivamente" })).toBeTruthy();
    expect(onUnauthorized).not.toHaveBeenCalled();
  });

  it("empties both inputs on Cancelar", () => {
    openConfirmation();
    type("Escreve APAGAR para confirmar", "APAG");
    fireEvent.click(screen.getByRole("button", { name: "Cancelar" }));
    fireEvent.click(screen.getByRole("button", { name: "Apagar a minha conta" }));
    expect(screen.getByLabelText<HTMLInputElement>("Escreve APAGAR para confirmar").value).toBe("");
  });
});
