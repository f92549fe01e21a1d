import { act, renderHook, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { installFakeBridge, type FakeBridge, type FakeCommand } from "../../foundation/testing";
import { useCodeEnvironment } from "./useCodeEnvironment";

let bridge: FakeBridge;
afterEach(() => bridge.uninstall());

const answers =
  (value: unknown): FakeCommand =>
  () =>
    value;
const fails: FakeCommand = () => {
  throw "falhou";
};
const branch = (stdout: unknown, code = 0) => answers({ code, stdout, stderr: "" });

describe("useCodeEnvironment", () => {
  it.each<[string, FakeCommand, FakeCommand, boolean, string | null]>([
    ["a ready computer shows the branch, trimmed", answers(true), branch("main\n"), true, "main"],
    ["missing coding tools show the setup note", answers(false), branch("main\n"), false, "main"],
    ["a failed check counts as ready", fails, branch("dev"), true, "dev"],
    ["a detached head shows no branch", answers(true), branch("HEAD\n"), true, null],
    ["a folder outside Git shows no branch", answers(true), branch("", 128), true, null],
    ["a blank answer shows no branch", answers(true), branch("  \n"), true, null],
    ["an answer without text shows no branch", answers(true), branch(null), true, null],
    ["a failed command shows no branch", answers(true), fails, true, null],
  ])("%s", async (_name, environment, run, bashReady, expected) => {
    bridge = installFakeBridge({ code_environment: environment, code_run_command: run });
    const { result } = renderHook(() => useCodeEnvironment("/home/dev/proj"));
    await waitFor(() =>
      expect(bridge.calls.map((call) => call.cmd).sort()).toEqual(["code_environment", "code_run_command"]),
    );
    // Both answers are in once the tasks queued so far have run.
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    expect(result.current).toEqual({ bashReady, branch: expected });
    expect(bridge.calls.find((call) => call.cmd === "code_run_command")?.args).toEqual({
      root: "/home/dev/proj",
      command: "git rev-parse --abbrev-ref HEAD",
      timeoutMs: 10_000,
    });
  });

  it("reads no branch without a folder", async () => {
    bridge = installFakeBridge({ code_environment: answers(false), code_run_command: branch("main") });
    const { result } = renderHook(() => useCodeEnvironment(null));
    await waitFor(() => expect(result.current.bashReady).toBe(false));
    expect(bridge.calls.map((call) => call.cmd)).toEqual(["code_environment"]);
    expect(result.current.branch).toBeNull();
  });
});
