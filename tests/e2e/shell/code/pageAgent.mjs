// Loaded into the real page by the agent test: the web side's agent loop and tools, driven from WebDriver. The
// approvals are promises the test settles, as the code screen would.

import {
  CodeTurnClient,
  buildCodeTools,
  codeSystemPrompt,
  promptPlatform,
  runAgent,
} from "../../../../web/code/index.ts";

export function start({ serverUrl, token, cwd, prompt }) {
  const run = { events: [], asked: [], pending: null, done: false, patches: [], messages: [] };
  const confirm = (request) =>
    new Promise((resolve) => {
      run.asked.push(request);
      run.pending = { request, resolve };
    });
  const tools = buildCodeTools((request) => run.patches.push(request.patch.caminho));
  const model = new CodeTurnClient({ baseUrl: serverUrl, token, brand: "orvan", effort: "medium", maxTokens: 8192 });
  run.messages.push({ role: "user", content: prompt });
  const system = codeSystemPrompt({ cwd, platform: promptPlatform(), modelLabel: "Vorn Orvan 1" }, tools);
  const ctx = { cwd, signal: new AbortController().signal, confirm };
  void (async () => {
    for await (const event of runAgent({ model, tools, system, messages: run.messages, ctx })) run.events.push(event);
    run.done = true;
  })();
  window.__codeRun = run;
}

/** Settles the pending approval; answers what was asked. */
export function decide(allow) {
  const run = window.__codeRun;
  const { request, resolve } = run.pending;
  run.pending = null;
  resolve(allow);
  return request;
}

/** Runs one base tool by name, outside any loop. */
export function runTool(name, args, cwd) {
  const tool = buildCodeTools().find((candidate) => candidate.name === name);
  return tool.run(args, { cwd, signal: new AbortController().signal, confirm: () => Promise.resolve(false) });
}
