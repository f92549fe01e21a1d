// The stand-in service where the test build's page looks for it: the build bakes in
// http://127.0.0.1:$VADIVARI_STANDIN_PORT, 37519 unless that is set (as scripts/lib/build.sh does).

import { startStandin } from "../../../standin/server.mjs";

export const standinPort = Number(process.env.VADIVARI_STANDIN_PORT ?? 37519);
export const standinUrl = `http://127.0.0.1:${standinPort}`;

/**
 * Starts the stand-in on the baked port; `close` on the answer stops it. A port still held (by the stand-in of a
 * test that is ending) is tried again for up to `waitMs`.
 */
export async function startServiceStandin({ lifetime = 0, waitMs = 30_000 } = {}) {
  const deadline = Date.now() + waitMs;
  for (;;) {
    try {
      return await startStandin({ port: standinPort, lifetime });
    } catch (err) {
      if (err?.code !== "EADDRINUSE") throw err;
      if (Date.now() >= deadline) {
        throw new Error(`port ${standinPort} is taken: another stand-in or test run is using it`);
      }
      await new Promise((resolve) => setTimeout(resolve, 250));
    }
  }
}
