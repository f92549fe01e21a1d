// CORS for the app's own origin and the loopback origins of the tests. Other origins get no CORS headers, so a
// browser keeps their pages from reading the answers.

const appOrigin = "vadivari://localhost";
const loopbackOrigin = /^http:\/\/(127\.0\.0\.1|localhost)(:\d{1,5})?$/;

export const allowedMethods = "GET, POST, PATCH, PUT, DELETE, OPTIONS";
// user-agent: the fetch tool of Vorn Code names itself on the pages it reads.
export const allowedHeaders = "authorization, content-type, x-vorn-client, accept, last-event-id, user-agent";
export const exposedHeaders =
  "x-conversation-id, x-message-id, x-audio-format, x-sample-rate, content-disposition, retry-after";

export function isAllowedOrigin(origin) {
  return origin === appOrigin || loopbackOrigin.test(origin);
}

/** Adds the CORS headers an allowed origin needs; answers whether the origin is allowed. */
export function applyCors(req, res) {
  res.setHeader("vary", "Origin");
  const origin = req.headers.origin;
  if (typeof origin !== "string" || !isAllowedOrigin(origin)) return false;
  res.setHeader("access-control-allow-origin", origin);
  res.setHeader("access-control-expose-headers", exposedHeaders);
  return true;
}

/** Answers a preflight request. */
export function answerPreflight(req, res) {
  if (applyCors(req, res)) {
    res.setHeader("access-control-allow-methods", allowedMethods);
    res.setHeader("access-control-allow-headers", allowedHeaders);
    res.setHeader("access-control-max-age", "600");
  }
  res.writeHead(204);
  res.end();
}
