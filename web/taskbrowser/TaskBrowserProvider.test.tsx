import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { placeholderUser, type Shell } from "../foundation";
import { installFakeBridge, type FakeBridge } from "../foundation/testing";
import { TaskBrowserPanel } from "./TaskBrowserPanel";
import { TaskBrowserProvider } from "./TaskBrowserProvider";
import { formPage } from "./testing/pageFixture";
import { turnFetch, type Turn } from "./testing/turnStream";

const shell: Shell = { activePath: "/code", user: placeholderUser, onNavigate: vi.fn(), onSignOut: vi.fn() };

let bridge: FakeBridge | undefined;
afterEach(() => {
  bridge?.uninstall();
  bridge = undefined;
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

function shellCommands(overrides: Record<string, (args: Record<string, unknown>) => unknown> = {}) {
  let ticket = 0;
  bridge = installFakeBridge({
    work_start: () => "work-1",
    work_observe: () => formPage(),
    work_prepare: () => ({ ticket: ++ticket }),
    work_decide: () => ({ ok: true }),
    work_stop: () => null,
    ...overrides,
  });
  return bridge;
}

function mount(turns: Turn[]) {
  const fetch = turnFetch(turns);
  vi.stubGlobal("fetch", fetch.fetch);
  const view = render(
    <TaskBrowserProvider serverUrl="https://servico.test" token="tok">
      <TaskBrowserPanel shell={shell} />
    </TaskBrowserProvider>,
  );
  return { fetch, view };
}

function send(text: string) {
  fireEvent.change(screen.getByLabelText("Mensagem para o VornWork"), { target: { value: text } });
  fireEvent.click(screen.getByRole("button", { name: "Enviar tarefa" }));
}

const commands = () => bridge?.calls.map((c) => c.cmd) ?? [];
const decisions = () => bridge?.calls.filter((c) => c.cmd === "work_decide").map((c) => c.args.approve);

const submitTurns: Turn[] = [
  { call: { name: "work_observe" } },
  { call: { name: "work_act", args: { action: "click", target: 2, reason: "Envia a encomenda." } } },
  { text: "Encomenda enviada: [loja.example](https://loja.example/ok)" },
];

describe("TaskBrowserProvider with the panel", () => {
  it("runs a task: the card for the action, approved, then the result with its notice", async () => {
    shellCommands();
    const { fetch } = mount(submitTurns);
    send("Envia a encomenda em https://loja.example/encomenda). Paga com 4111 1111 1111 1111");
    const card = await screen.findByRole("group", { name: "Aprovar ação do VornWork" });
    expect(card.className).toContain("is-high-risk");
    expect(screen.getByText("À espera da tua aprovação.")).toBeTruthy();
    expect(bridge?.calls[0]).toEqual({ cmd: "work_start", args: { url: "https://loja.example/encomenda", sites: [] } });
    fireEvent.click(screen.getByRole("button", { name: "Sim, enviar formulário" }));
    await screen.findByText(
      "Conteúdo obtido das páginas pelo VornWork. Confirma os links e os dados antes de os usar.",
    );
    expect(screen.getByRole("link", { name: "loja.example" }).getAttribute("href")).toBe("https://loja.example/ok");
    expect(decisions()).toEqual([true]);
    await waitFor(() => expect(screen.getByRole("button", { name: "Enviar tarefa" })).toBeTruthy());
    expect(commands().at(-1)).toBe("work_stop");
    expect(screen.getByText("2 passos no browser")).toBeTruthy();
    const bodies = fetch.requests.map((request) => JSON.parse(request.body as string) as Record<string, unknown>);
    expect(bodies[0]).toMatchObject({ brand: "orvan", max_tokens: 4096, effort: "medium" });
    expect(fetch.requests[0]?.headers.get("authorization")).toBe("Bearer tok");
    expect(JSON.stringify(bodies)).not.toMatch(/4111/u);
  });

  it("a refusal ends the task as failed and tells the shell", async () => {
    shellCommands();
    mount(submitTurns);
    send("Envia em https://loja.example/encomenda");
    await screen.findByRole("group", { name: "Aprovar ação do VornWork" });
    fireEvent.click(screen.getByRole("button", { name: "Recusar" }));
    expect(await screen.findByText("Ação recusada. A tarefa foi parada.")).toBeTruthy();
    expect(decisions()).toEqual([false]);
    expect(screen.queryByRole("group", { name: "Aprovar ação do VornWork" })).toBeNull();
  });

  it("stopping while the card is shown removes it and ends stopped", async () => {
    shellCommands();
    mount(submitTurns);
    send("Envia em https://loja.example/encomenda");
    const card = await screen.findByRole("group", { name: "Aprovar ação do VornWork" });
    fireEvent.click(screen.getAllByRole("button", { name: "Parar tarefa" })[0] ?? card);
    await waitFor(() => expect(screen.queryByRole("group", { name: "Aprovar ação do VornWork" })).toBeNull());
    await waitFor(() => expect(screen.getByRole("button", { name: "Enviar tarefa" })).toBeTruthy());
    expect(decisions()).toEqual([false]);
    expect(commands()).toContain("work_stop");
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("shows the close failure when the session cannot be stopped", async () => {
    shellCommands({
      work_stop: () => {
        throw "Sem resposta.";
      },
    });
    mount(["hang"]);
    send("Lê https://loja.example/");
    await screen.findByRole("button", { name: "Parar tarefa" });
    fireEvent.click(screen.getByRole("button", { name: "Parar tarefa" }));
    expect(await screen.findByText("Não foi possível fechar o browser. Fecha a janela VornWork.")).toBeTruthy();
  });

  it("stops the run and its session after 10 minutes", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    shellCommands();
    mount(["hang"]);
    send("Lê https://loja.example/");
    await act(async () => {
      await Promise.resolve();
    });
    expect(screen.getByText("A trabalhar no browser…")).toBeTruthy();
    await act(async () => {
      vi.advanceTimersByTime(600_000);
      await Promise.resolve();
    });
    vi.useRealTimers();
    await waitFor(() => expect(screen.getByRole("button", { name: "Enviar tarefa" })).toBeTruthy());
    expect(commands()).toContain("work_stop");
  });

  it("stops the session when the provider goes away mid-run", async () => {
    shellCommands();
    const { view } = mount(["hang"]);
    send("Lê https://loja.example/");
    await waitFor(() => expect(commands()).toContain("work_start"));
    view.unmount();
    await waitFor(() => expect(commands()).toContain("work_stop"));
  });

  it.each([["no https address", "Compra em http://loja.example", "Inclui o endereço https:// do site no pedido."]])(
    "refuses a task with %s",
    (_name, text, message) => {
      shellCommands();
      mount([]);
      send(text);
      expect(screen.getByText(message)).toBeTruthy();
      expect(commands()).toEqual([]);
    },
  );

  it("sends the further addresses as sites, without the start address", async () => {
    shellCommands();
    mount([{ text: "ok" }]);
    send("https://a.example/x compara com https://b.example/y,z e https://a.example/x e https://c.example.");
    await waitFor(() => expect(commands()).toContain("work_start"));
    expect(bridge?.calls[0]?.args).toEqual({
      url: "https://a.example/x",
      sites: ["https://b.example/y,z", "https://c.example"],
    });
  });

  it("outside the desktop shell refuses to start", () => {
    const { fetch } = mount([]);
    send("Lê https://loja.example/");
    expect(
      screen.getByText(
        "Para executar tarefas, abre o VornWork na aplicação desktop. Esta página é uma pré-visualização.",
      ),
    ).toBeTruthy();
    expect(fetch.requests).toHaveLength(0);
  });

  it("the header's cloud button goes to the service-run tasks", () => {
    mount([]);
    fireEvent.click(screen.getByRole("button", { name: "Cloud ↗" }));
    expect(shell.onNavigate).toHaveBeenCalledWith("/work");
  });
});
