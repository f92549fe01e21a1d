import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { ConfirmRequest } from "../agentTypes";
import { buildCodeTools } from "../buildCodeTools";
import { codeSessionPrefix } from "../codeSessions";
import { claimProjectRun, isProjectRunActive, releaseProjectRun } from "../projectRunGuard";
import { fakeProject, projectRoot, type FakeProject } from "../testing/fakeProject";
import { call, scriptedModel, type ScriptedTurn } from "../testing/scriptedModel";
import type { CodeMirror, MirrorUpdate, RemoteCommand } from "./codeMirror";
import type { CodeItemViewProps } from "./CodeItemView";
import { CodeScreen } from "./CodeScreen";
import type { CodeScreenProps } from "./codeScreenTypes";

// The transcript's entries as rendered, counted.
const itemRenders = vi.hoisted(() => ({ count: 0 }));
vi.mock("./CodeItemView", async (importOriginal) => {
  const actual = await importOriginal<typeof import("./CodeItemView")>();
  return {
    CodeItemView: (props: CodeItemViewProps) => {
      itemRenders.count += 1;
      return actual.CodeItemView(props);
    },
  };
});

const session = { id: "s1", cwd: projectRoot, title: "proj" };
const key = `${codeSessionPrefix}ana@x.pt/s1`;
let project: FakeProject;

afterEach(() => {
  cleanup();
  project.bridge.uninstall();
  localStorage.clear();
  vi.useRealTimers();
});

function setUp(files: Record<string, string> = {}, approved = true) {
  project = fakeProject(files, {
    code_project_approved: () => approved,
    code_environment: () => true,
    code_pick_project: () => null,
    code_run_command: ({ command }) => {
      project.commands.push({ command: command as string, runId: undefined, timeoutMs: undefined });
      if (command === "git rev-parse --abbrev-ref HEAD") return { code: 0, stdout: "main\n", stderr: "" };
      return { code: 0, stdout: `saída de ${command as string}`, stderr: "" };
    },
  });
}

type FakeMirror = CodeMirror & { updates: MirrorUpdate[]; acked: string[]; batches: RemoteCommand[][] };

function fakeMirror(): FakeMirror {
  const mirror: FakeMirror = {
    id: "srv-1",
    online: true,
    updates: [],
    acked: [],
    batches: [],
    start: () => Promise.resolve(),
    connect: () => Promise.resolve(),
    flush: () => Promise.resolve(),
    push: (update) => mirror.updates.push(update),
    poll: () => Promise.resolve(mirror.batches.shift() ?? []),
    handled: (id) => mirror.acked.push(id),
    end: vi.fn(),
  };
  return mirror;
}

function renderScreen(turns: ScriptedTurn[], extra: Partial<CodeScreenProps> = {}) {
  const model = scriptedModel(turns);
  const props: CodeScreenProps = {
    serverUrl: "http://servico.test",
    token: "tok",
    user: { name: "Ana Silva", email: "ana@x.pt" },
    shell: { activePath: "/code", user: { name: "Ana", email: "ana@x.pt" }, onNavigate: vi.fn(), onSignOut: vi.fn() },
    onUnauthorized: vi.fn(),
    account: "ana@x.pt",
    computerId: "pc-1",
    initialSession: session,
    onOpenProject: vi.fn(),
    agent: { model: () => model, tools: (onPatch: (request: ConfirmRequest) => void) => buildCodeTools(onPatch) },
    ...extra,
  };
  const view = render(<CodeScreen {...props} />);
  return { ...view, model, props };
}

const composer = () => screen.getByRole("textbox", { name: "Tarefa para o Vorn Code" });
function sendTask(text: string) {
  fireEvent.change(composer(), { target: { value: text } });
  fireEvent.keyDown(composer(), { key: "Enter" });
}
const approval = () => screen.findByRole("region", { name: "Pedido de aprovação" });
const transcript = () => screen.getByRole("region", { name: "Conversa de programação" });

const editCall = call("c1", "edit_file", { path: "a.txt", old_string: "um", new_string: "dois" });
const bashCall = call("c2", "bash", { command: "npm test" });

describe("CodeScreen approvals", () => {
  it("shows an edit as a diff, applies it once approved, then asks for the command", async () => {
    setUp({ "a.txt": "um\n" });
    renderScreen([{ calls: [editCall] }, { calls: [bashCall] }, { text: "Feito." }]);
    sendTask("muda o ficheiro");

    const edit = await approval();
    expect(within(edit).getByText("Aplicar alteração?")).toBeTruthy();
    expect(within(edit).getByText("−1")).toBeTruthy();
    expect(within(edit).getByText("+1")).toBeTruthy();
    fireEvent.click(within(edit).getByRole("button", { name: "Aprovar" }));

    const command = await screen.findByText("Executar comando?");
    expect(project.files.get(`${projectRoot}/a.txt`)).toBe("dois\n");
    fireEvent.click(within(command.closest("section") as HTMLElement).getByRole("button", { name: "Aprovar" }));

    await within(transcript()).findByText("Feito.");
    expect(project.commands.map((entry) => entry.command)).toContain("npm test");
    expect(within(transcript()).getByText("editar a.txt")).toBeTruthy();
    expect(within(transcript()).getByText("$ npm test")).toBeTruthy();
    expect(screen.getByRole("button", { name: /Rever · 1/ })).toBeTruthy();
  });

  it("with edits accepted automatically applies the edit unasked but still asks for bash", async () => {
    setUp({ "a.txt": "um\n" });
    renderScreen([{ calls: [editCall, bashCall] }, { text: "Feito." }]);
    fireEvent.click(screen.getByRole("button", { name: "Pedir aprovação" }));
    expect(screen.getByRole("button", { name: "Aceitar edições" }).getAttribute("aria-pressed")).toBe("true");
    sendTask("muda");

    const command = await approval();
    expect(within(command).getByText("Executar comando?")).toBeTruthy();
    expect(project.files.get(`${projectRoot}/a.txt`)).toBe("dois\n");
    expect(within(transcript()).getAllByText("a.txt").length).toBeGreaterThan(0);
    fireEvent.click(within(command).getByRole("button", { name: "Recusar" }));
    await within(transcript()).findByText("Feito.");
    expect(project.commands.map((entry) => entry.command)).not.toContain("npm test");
  });

  it("refuses to start in a folder that is not approved", async () => {
    setUp({}, false);
    renderScreen([]);
    sendTask("olá");
    expect(await within(transcript()).findByText(/O Vorn Code não tem acesso a esta pasta/)).toBeTruthy();
  });
});

describe("CodeScreen undo", () => {
  it("writes the old text back, and refuses once the file changed again", async () => {
    setUp({ "a.txt": "um\n", "b.txt": "x\n" });
    renderScreen([
      { calls: [editCall, call("c3", "edit_file", { path: "b.txt", old_string: "x", new_string: "y" })] },
      { text: "Feito." },
    ]);
    fireEvent.click(screen.getByRole("button", { name: "Pedir aprovação" }));
    sendTask("muda os dois");
    await within(transcript()).findByText("Feito.");
    fireEvent.click(screen.getByRole("button", { name: /Rever · 2/ }));
    const review = screen.getByRole("complementary", { name: "Revisão do projeto" });

    // b.txt is the last change and shows first; the file on disk changed since.
    project.files.set(`${projectRoot}/b.txt`, "z\n");
    fireEvent.click(within(review).getByRole("button", { name: "Desfazer alteração" }));
    expect(
      await within(transcript()).findByText(
        "⚠ Não deu para desfazer b.txt: O ficheiro foi alterado entretanto. Revê as diferenças antes de desfazer.",
      ),
    ).toBeTruthy();

    fireEvent.click(within(review).getByRole("button", { name: /a\.txt/ }));
    fireEvent.click(within(review).getByRole("button", { name: "Desfazer alteração" }));
    await waitFor(() => expect(project.files.get(`${projectRoot}/a.txt`)).toBe("um\n"));
    expect(within(review).getByText("Desfeita")).toBeTruthy();
  });
});

describe("CodeScreen busy folders", () => {
  it("keeps the draft and says why when another screen runs in the folder", () => {
    setUp();
    renderScreen([]);
    claimProjectRun(projectRoot);
    try {
      sendTask("olá");
      expect(within(transcript()).getByText(/Outra sessão está a trabalhar nesta pasta/)).toBeTruthy();
      expect((composer() as HTMLTextAreaElement).value).toBe("olá");
    } finally {
      releaseProjectRun(projectRoot);
    }
  });
});

describe("CodeScreen start failures", () => {
  const broken = () => {
    throw new Error("Sem ligação ao modelo.");
  };
  it.each<[string, Partial<CodeScreenProps>]>([
    ["the model factory", { agent: { model: broken, tools: (onPatch) => buildCodeTools(onPatch) } }],
    ["the tool set-up", { agent: { model: () => scriptedModel([]), tools: broken } }],
    ["the title callback", { onSessionTitle: broken }],
  ])("frees the folder and shows the error as a task error when %s throws", async (_name, extra) => {
    setUp();
    renderScreen([], extra);
    sendTask("olá");
    expect(await within(transcript()).findByText(/Sem ligação ao modelo\./)).toBeTruthy();
    expect(isProjectRunActive(projectRoot)).toBe(false);
    expect(screen.queryByRole("button", { name: "Parar tarefa" })).toBeNull();
    expect(screen.getByRole("button", { name: "Enviar tarefa" })).toBeTruthy();
  });
});

describe("CodeScreen remote commands", () => {
  async function poll() {
    await act(() => vi.advanceTimersByTimeAsync(1_500));
  }

  function remoteScreen(turns: ScriptedTurn[]) {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    setUp({ "a.txt": "um\n" });
    const mirror = fakeMirror();
    const view = renderScreen(turns, { createMirror: () => mirror });
    return { ...view, mirror };
  }

  it("changes the model at once and runs a message of the same batch on a later poll", async () => {
    const { mirror, model } = remoteScreen([{ text: "ok" }]);
    mirror.batches.push([
      { id: "m1", kind: "model", model: "zell" },
      { id: "m2", kind: "message", text: "olá" },
    ]);
    await poll();
    expect(mirror.acked).toEqual(["m1"]);
    expect(mirror.updates).toContainEqual({ model: "Vorn Zell 2", effort: "medium" });
    expect(model.seen).toHaveLength(0);
    mirror.batches.push([{ id: "m2", kind: "message", text: "olá" }]);
    await poll();
    await within(transcript()).findByText("ok");
    expect(mirror.acked).toEqual(["m1", "m2"]);
  });

  it("starts the first of two messages and leaves the second for after that task", async () => {
    const { mirror } = remoteScreen([{ calls: [bashCall] }, { text: "fim 1" }, { text: "fim 2" }]);
    mirror.batches.push([
      { id: "a", kind: "message", text: "primeira" },
      { id: "b", kind: "message", text: "segunda" },
    ]);
    await poll();
    expect(mirror.acked).toEqual(["a"]);
    await approval();
    mirror.batches.push([{ id: "b", kind: "message", text: "segunda" }]);
    await poll();
    expect(mirror.acked).toEqual(["a"]);
  });

  it("acknowledges unknown kinds, repeated ids and values outside the allowed sets, and changes nothing", async () => {
    const { mirror } = remoteScreen([]);
    mirror.updates.length = 0;
    mirror.batches.push([
      { id: "x1", kind: "teleport" },
      { id: "x2", kind: "model", model: "gpt-9" },
      { id: "x3", kind: "effort", effort: "ultra" },
      { id: "x2", kind: "model", model: "gpt-9" },
      { id: "x4", kind: "approve", approvalId: "ap_nada" },
    ]);
    await poll();
    expect(mirror.acked).toEqual(["x1", "x2", "x3", "x4"]);
    expect(mirror.updates.filter((update) => update.model !== undefined)).toEqual([]);
    expect(screen.getByRole("button", { name: /Modelo/ }).textContent).toContain("Vorn Orvan 1");
  });

  it("lets another device approve a short command and deny, but not approve, a change it cannot see whole", async () => {
    const long = "x".repeat(2_500);
    const { mirror } = remoteScreen([
      { calls: [bashCall] },
      { calls: [call("w", "write_file", { path: "novo.txt", content: long })] },
      { text: "fim" },
    ]);
    sendTask("faz");
    await approval();
    const first = mirror.updates.find((update) => update.status === "awaiting-approval")?.pending;
    mirror.batches.push([{ id: "r1", kind: "approve", approvalId: first?.id }]);
    await poll();
    await screen.findByText("Aplicar alteração?");
    expect(project.commands.map((entry) => entry.command)).toContain("npm test");

    const second = mirror.updates.filter((update) => update.status === "awaiting-approval")[1]?.pending;
    expect(second?.requiresLocalReview).toBe(true);
    mirror.batches.push([{ id: "r2", kind: "approve", approvalId: second?.id }]);
    await poll();
    expect(mirror.acked).toContain("r2");
    expect(screen.getByText("Aplicar alteração?")).toBeTruthy();
    mirror.batches.push([{ id: "r3", kind: "deny", approvalId: second?.id }]);
    await poll();
    await within(transcript()).findByText("fim");
    expect(project.files.has(`${projectRoot}/novo.txt`)).toBe(false);
  });
});

describe("CodeScreen saved sessions", () => {
  it("saves the transcript while it grows and shows it again on a new screen", async () => {
    setUp({ "a.txt": "um\n" });
    const first = renderScreen([{ text: "Olá de volta." }]);
    sendTask("olá");
    await within(transcript()).findByText("Olá de volta.");
    await waitFor(() => expect(localStorage.getItem(key)).toContain("Olá de volta."));
    first.unmount();

    renderScreen([]);
    expect(within(transcript()).getByText("olá")).toBeTruthy();
    expect(within(transcript()).getByText("Olá de volta.")).toBeTruthy();
  });

  it.each([
    ["a corrupt record", "{nope"],
    ["a record of a newer layout", JSON.stringify({ version: 9, entries: [] })],
  ])("starts empty from %s, says so and keeps it", (_name, stored) => {
    setUp();
    localStorage.setItem(key, stored);
    renderScreen([]);
    expect(within(transcript()).getByText(/Não foi possível ler a sessão guardada/)).toBeTruthy();
    sendTask("");
    expect(localStorage.getItem(key)).toBe(stored);
  });

  it("shows a sub-agent that was running when the app closed as stopped", () => {
    setUp();
    localStorage.setItem(
      key,
      JSON.stringify({
        items: [
          {
            kind: "agent",
            agent: { id: "g", title: "ler docs", status: "running", elapsedMs: 2000, inputTokens: 0, outputTokens: 0 },
          },
        ],
        messages: [],
        at: 1,
      }),
    );
    renderScreen([]);
    const card = screen.getByRole("region", { name: "Agente: ler docs" });
    expect(within(card).getByText("Parado")).toBeTruthy();
    expect(within(card).queryByRole("button", { name: "Parar agente ler docs" })).toBeNull();
  });
});

describe("CodeScreen typing", () => {
  it("does not render the transcript again for a key press in its box", () => {
    setUp();
    const change = {
      kind: "mudanca",
      id: "m1",
      caminho: "a.txt",
      antes: "um\n",
      depois: "dois\n",
      revertida: false,
      turno: 0,
    };
    const items = [
      { kind: "user", text: "muda a.txt" },
      change,
      { kind: "assistant", text: "Feito: `a.txt` diz **dois**." },
    ];
    localStorage.setItem(key, JSON.stringify({ items, messages: [], at: 1 }));
    renderScreen([]);
    expect(within(transcript()).getByText("muda a.txt")).toBeTruthy();
    const rendered = itemRenders.count;
    for (const text of ["C", "Co", "Cor", "Corrige"]) fireEvent.change(composer(), { target: { value: text } });
    expect((composer() as HTMLTextAreaElement).value).toBe("Corrige");
    expect(itemRenders.count).toBe(rendered);
  });
});
