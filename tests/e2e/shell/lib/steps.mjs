// The steps of one story told against the real program. Each step is a test; once one fails the later ones are
// skipped, since they build on it, and the failing one leaves a screenshot and the stand-in's last requests.

import { it } from "node:test";

const requestLine = (entry) => `${entry.method} ${entry.path} ${entry.status}`;

/**
 * Answers `step(name, body)`. `app` and `standin` are read when a step fails (they are set in `before`);
 * `describeRequest` words one entry of the stand-in's log.
 */
export function storySteps(prefix, { app, standin, describeRequest = requestLine, recent = 12 }) {
  let failedStep = null;
  return function step(name, body) {
    it(name, async (t) => {
      if (failedStep) {
        t.skip(`after the failure of "${failedStep}"`);
        return;
      }
      try {
        await body(t);
      } catch (error) {
        failedStep = name;
        await app()
          ?.screenshot(`${prefix}-${name}`)
          .catch(() => undefined);
        const log = standin()?.log.slice(-recent).map(describeRequest) ?? [];
        t.diagnostic(`the stand-in's last requests: ${log.join(" | ")}`);
        throw error;
      }
    });
  };
}
