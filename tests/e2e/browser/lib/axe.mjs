// axe-core run inside a page: the script is evaluated through the driver (the page's CSP does not apply to it), and
// the answer is cut down to what a failure message needs.

import { readFileSync } from "node:fs";
import { webRequire } from "./paths.mjs";

const axeSource = readFileSync(webRequire.resolve("axe-core/axe.min.js"), "utf8");

/** The impacts that fail a check. */
export const failingImpacts = new Set(["serious", "critical"]);

/**
 * Runs axe over the page (or the part `include` selects); answers the serious and critical violations as
 * {rule, impact, help, targets}, one row per rule.
 */
export async function axeViolations(page, { include } = {}) {
  if (!(await page.evaluate(() => "axe" in window))) await page.evaluate(axeSource);
  const violations = await page.evaluate(
    (include) =>
      window.axe.run(include ? { include: [include] } : document, { resultTypes: ["violations"] }).then((result) =>
        result.violations.map((violation) => ({
          rule: violation.id,
          impact: violation.impact,
          help: violation.help,
          targets: violation.nodes.map(
            (node) => `${node.target.join(" ")} (${node.failureSummary?.split("\n")[1]?.trim() ?? ""})`,
          ),
        })),
      ),
    include ?? null,
  );
  return violations.filter((violation) => failingImpacts.has(violation.impact));
}

/** The violations as lines for an assertion message. */
export function describeViolations(violations) {
  return violations
    .map(
      (violation) =>
        `${violation.rule} (${violation.impact}): ${violation.help}\n    ${violation.targets.join("\n    ")}`,
    )
    .join("\n");
}
