// The tests' switches of the task-session list under /__standin/work/sessions:
//   POST /__standin/work/sessions {quantas}                       seeds that many sessions; answers {ids}
//   POST /__standin/work/sessions/pagina {filtro?, cursor?, delayMs?, status?}
//                                                                 the next request of that page waits, then fails
// A page is named by its filter ("todas" when absent) and cursor (null for the first page).

import { sendJson } from "../lib/http.mjs";
import { addPageSwitch, seedSessions } from "../lib/sessionList.mjs";

export function register(router) {
  const control = (method, path, handler) =>
    router.add(method, `/__standin/work/sessions${path}`, handler, { auth: false });

  control("POST", "", ({ res, store, body }) => sendJson(res, 200, { ids: seedSessions(store, body?.quantas) }));

  control("POST", "/pagina", ({ res, store, body }) => {
    addPageSwitch(store, body ?? {});
    sendJson(res, 200, { ok: true });
  });
}
