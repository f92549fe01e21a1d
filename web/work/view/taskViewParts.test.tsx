import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { NumberedStepLine } from "../activity/StepLines";
import { readWorkTask } from "../taskValidators";
import { deriveTaskDisplay } from "./deriveTaskDisplay";
import { deriveTaskView } from "./deriveTaskView";
import { TakeoverCard } from "./TakeoverCard";
import { TaskHeader } from "./TaskHeader";
import { TaskProgress } from "./TaskProgress";

const steps = (...texts: string[]): NumberedStepLine[] =>
  texts.map((texto, i) => ({ seq: i + 1, linha: { icon: "passo", texto } }));

function progress(working: boolean, lines: NumberedStepLine[]) {
  return (
    <TaskProgress
      working={working}
      display={{ lines, workingOn: "", workingOutput: "" }}
      plan={[]}
      planReviewOpen={false}
      events={[]}
      sessionKnown={false}
      extras={<p>extras</p>}
    />
  );
}

describe("TaskProgress", () => {
  it("shows the last three steps, all of them with the extras on request, and keeps that choice across a new run", () => {
    const lines = steps("um", "dois", "três", "quatro", "cinco");
    const { rerender } = render(progress(true, lines));
    expect(screen.queryByText("um")).toBeNull();
    expect(screen.getByText("cinco")).toBeTruthy();
    expect(screen.queryByText("extras")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Ver tudo (5)" }));
    expect(screen.getByText("um")).toBeTruthy();
    expect(screen.getByText("extras")).toBeTruthy();
    // The task ends and a continued run starts: the steps come back as the user left them.
    rerender(progress(false, lines));
    expect(screen.queryByText("cinco")).toBeNull();
    rerender(progress(true, lines));
    expect(screen.getByText("um")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Mostrar menos" }));
    expect(screen.queryByText("um")).toBeNull();
  });

  it("offers no toggle for three steps of an unknown session", () => {
    render(progress(true, steps("um", "dois", "três")));
    expect(screen.queryByRole("button")).toBeNull();
  });
});

describe("TakeoverCard", () => {
  it.each([
    ["a login reads as signing in", "Inicie sessão na sua conta", "a.pt", "Entrar", "O agente precisa de ti em a.pt"],
    ["any other step is a take-over", "Resolver o captcha", "", "Assumir o browser", "O agente precisa de ti"],
  ])("%s", (_name, motivo, site, button, title) => {
    const onTakeOver = vi.fn();
    render(<TakeoverCard takeover={{ motivo, site }} onTakeOver={onTakeOver} busy={false} />);
    expect(screen.getByRole("alert").querySelector("b")?.textContent).toBe(title);
    fireEvent.click(screen.getByRole("button", { name: button }));
    expect(onTakeOver).toHaveBeenCalledTimes(1);
  });

  it("has no button without a live browser to take over", () => {
    render(<TakeoverCard takeover={{ motivo: "Resolver o captcha", site: "" }} busy={false} />);
    expect(screen.queryByRole("button")).toBeNull();
  });
});

describe("TaskHeader", () => {
  function header(task: Record<string, unknown>, onStop?: () => void, busy = false) {
    const record = readWorkTask({ id: "t1", ...task });
    if (!record) throw new Error("invalid task");
    const events = [
      { seq: 1, tipo: "passo", em: "2026-12-16T10:00:00.000Z", texto: "a" },
      { seq: 2, tipo: "passo", em: "2026-12-16T10:02:05.000Z", texto: "b" },
    ];
    const plan = [
      { content: "Abrir", status: "completed" as const },
      { content: "Comparar", status: "in_progress" as const },
    ];
    const view = deriveTaskView({ task: record, session: null, events, liveState: null, now: 0 });
    const display = deriveTaskDisplay(record, view, events, plan, {}, []);
    render(<TaskHeader view={view} display={display} refreshing={false} busy={busy} onStop={onStop} />);
  }

  it("says the plan step and the time worked, and stops the running task", () => {
    const onStop = vi.fn();
    header({ status: "running" }, onStop);
    expect(screen.getByRole("status").textContent).toBe("A trabalhar · Passo 2 de 2 · 2 min");
    fireEvent.click(screen.getByRole("button", { name: "Parar tarefa" }));
    expect(onStop).toHaveBeenCalledTimes(1);
  });
});
