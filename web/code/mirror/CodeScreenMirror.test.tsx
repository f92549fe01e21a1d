// A session screen with the real mirror against a scripted service: what another device sees and what it can do.
import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, expect, it, vi } from "vitest";
import type { ConfirmRequest } from "../agentTypes";
import { buildCodeTools } from "../buildCodeTools";
import { CodeScreen } from "../screen/CodeScreen";
import type { MirrorUpdate, RemoteCommand } from "../screen/codeMirror";
import { fakeProject, projectRoot, type FakeProject } from "../testing/fakeProject";
import { call, scriptedModel } from "../testing/scriptedModel";
import { createCodeSessionMirror } from "./CodeSessionMirror";
import { fakeCodeService, serviceUrl } from "./testing/fakeCodeService";

let project: FakeProject;

afterEach(() => {
  cleanup();
  project.bridge.uninstall();
  localStorage.clear();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const poll = () => act(() => vi.advanceTimersByTimeAsync(1_500));

it("mirrors a session, takes a message from another device, and keeps a change it cannot see whole for the desktop", async () => {
  vi.useFakeTimers({ shouldAdvanceTime: true });
  project = fakeProject(
    {},
    {
      code_project_approved: () => true,
      code_environment: () => true,
      code_run_command: () => ({ code: 1, stdout: "", stderr: "" }),
    },
  );
  let commands: RemoteCommand[] = [];
  const service = fakeCodeService((request) => {
    if (request.method === "POST" && request.path === "/api/code/sessions") {
      return Response.json({ id: "srv 1", resumed: false });
    }
    if (request.method === "GET") return Response.json({ commands });
    if (request.method === "PATCH") {
      const ids = (request.body as { ids: string[] }).ids;
      commands = commands.filter((command) => !ids.includes(command.id));
    }
    return new Response(null, { status: 204 });
  });
  const updates = () =>
    service.sent("POST", "/api/code/sessions/srv%201/events").map((request) => request.body as MirrorUpdate);
  const model = scriptedModel([
    { calls: [call("w", "write_file", { path: "novo.txt", content: "x".repeat(2_500) })] },
    { text: "Escrito." },
  ]);
  const onSessionReady = vi.fn();
  render(
    <CodeScreen
      serverUrl={serviceUrl}
      token="tok"
      user={{ name: "Ana", email: "ana@x.pt" }}
      shell={{ activePath: "/code", user: { name: "Ana", email: "ana@x.pt" }, onNavigate: vi.fn(), onSignOut: vi.fn() }}
      onUnauthorized={vi.fn()}
      account="ana@x.pt"
      computerId="pc-1"
      initialSession={{ id: "s1", cwd: projectRoot, title: "proj" }}
      onOpenProject={vi.fn()}
      onSessionReady={onSessionReady}
      agent={{ model: () => model, tools: (onPatch: (request: ConfirmRequest) => void) => buildCodeTools(onPatch) }}
      createMirror={createCodeSessionMirror}
    />,
  );

  await waitFor(() => expect(onSessionReady).toHaveBeenCalledWith("s1", "srv 1"));
  expect(service.sent("POST", "/api/code/sessions")[0]?.body).toMatchObject({
    cwd: projectRoot,
    computerId: "pc-1",
    clientSessionId: "s1",
    title: "proj",
  });

  commands = [{ id: "k1", kind: "message", text: "cria o ficheiro" }];
  await poll();
  const asked = await screen.findByRole("region", { name: "Pedido de aprovação" });
  await poll();
  const pending = updates().findLast((update) => update.status === "awaiting-approval")?.pending;
  expect(pending?.requiresLocalReview).toBe(true);
  expect(updates().flatMap((update) => update.events ?? [])).toContainEqual({ role: "user", text: "cria o ficheiro" });

  commands = [{ id: "k2", kind: "approve", approvalId: pending?.id }];
  await poll();
  await poll();
  expect(service.sent("PATCH").flatMap((request) => (request.body as { ids: string[] }).ids)).toEqual(["k1", "k2"]);
  expect(screen.getByRole("region", { name: "Pedido de aprovação" })).toBe(asked);
  expect(project.files.has(`${projectRoot}/novo.txt`)).toBe(false);

  fireEvent.click(within(asked).getByRole("button", { name: "Aprovar" }));
  await screen.findByText("Escrito.");
  expect(project.files.get(`${projectRoot}/novo.txt`)).toHaveLength(2_500);
  await poll();
  expect(updates().at(-1)).toMatchObject({ status: "done", pending: null });
});
