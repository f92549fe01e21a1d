// A project folder held in memory behind the fake bridge: the shell's file commands and a scripted runner.
// The shell rejects with plain strings, so the fake throws them.

import { installFakeBridge, type FakeBridge } from "../../foundation/testing";
import type { CommandOutput } from "../nativeCode";

export const projectRoot = "/home/dev/proj";

export type FakeProject = {
  bridge: FakeBridge;
  files: Map<string, string>;
  /** The commands run, in order. */
  commands: Array<{ command: string; runId: unknown; timeoutMs: unknown }>;
  /** What the next runs answer (the last one repeats); a string rejects like the shell. */
  runs: Array<Partial<CommandOutput> | string | (() => Promise<CommandOutput>)>;
  callsOf: (cmd: string) => Array<Record<string, unknown>>;
};

const notFound = "No such file or directory (os error 2)";

/** `extra` adds shell commands, or replaces the ones above. */
export function fakeProject(
  files: Record<string, string> = {},
  extra: Record<string, (args: Record<string, unknown>) => unknown> = {},
): FakeProject {
  const project: FakeProject = {
    bridge: undefined as unknown as FakeBridge,
    files: new Map(Object.entries(files).map(([path, text]) => [`${projectRoot}/${path}`, text])),
    commands: [],
    runs: [],
    callsOf: (cmd) => project.bridge.calls.filter((entry) => entry.cmd === cmd).map((entry) => entry.args),
  };
  project.bridge = installFakeBridge({
    code_read_file: ({ path }) => {
      const text = project.files.get(path as string);
      if (text === undefined) throw notFound;
      return text;
    },
    code_write_file: ({ path, contents }) => {
      if ((path as string).endsWith("/so-leitura.txt")) throw "Permission denied (os error 13)";
      project.files.set(path as string, contents as string);
      return null;
    },
    code_list_dir: ({ path }) => {
      const prefix = `${path as string}/`;
      const names = new Map<string, boolean>();
      for (const file of project.files.keys()) {
        if (!file.startsWith(prefix)) continue;
        const [first, ...rest] = file.slice(prefix.length).split("/");
        names.set(first as string, rest.length > 0 || names.get(first as string) === true);
      }
      if (names.size === 0 && ![...project.files.keys()].some((file) => file.startsWith(prefix))) throw notFound;
      return [...names].map(([name, isDir]) => ({ name, is_dir: isDir }));
    },
    code_run_command: ({ command, runId, timeoutMs }) => {
      project.commands.push({ command: command as string, runId, timeoutMs });
      const next = project.runs.length > 1 ? project.runs.shift() : project.runs[0];
      if (typeof next === "string") throw next;
      if (typeof next === "function") return next();
      return { code: 0, stdout: "", stderr: "", timedOut: false, cancelled: false, ...next };
    },
    code_cancel_command: () => null,
    ...extra,
  });
  return project;
}
