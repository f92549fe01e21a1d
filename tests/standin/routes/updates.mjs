// The desktop update feed: the manifest the shell's updater checks and the package it downloads. Nothing is
// offered until a test publishes a release (204, the feed's "no update"); the signature is the test's, made with
// the key the test build trusts. A hold keeps downloads going slowly, part-way, until the test lifts it.

import { HttpError, sendBytes, sendEmpty, sendJson } from "../lib/http.mjs";

const feedPath = "/descargas/desktop";
const fileRule = /^[A-Za-z0-9._-]{1,128}$/;
const platformRule = /^[a-z0-9]+-[a-z0-9_]+$/;

/**
 * Checks a release as the control call gives it: {version, notes?, platform, file, package (Base64 of the
 * bytes), signature (Base64 of the signature file)}; answers what the feed keeps or throws HttpError(400).
 */
export function releaseFrom(body) {
  const text = (name) => {
    const value = body?.[name];
    if (typeof value !== "string" || value === "") throw new HttpError(400, `Falta o campo ${name} da versão.`);
    return value;
  };
  const version = text("version");
  const platform = text("platform");
  const file = text("file");
  const signature = text("signature");
  if (!platformRule.test(platform)) throw new HttpError(400, "Plataforma inválida.");
  if (!fileRule.test(file) || file === "latest.json" || file.startsWith("."))
    throw new HttpError(400, "Nome de pacote inválido.");
  const notes = body.notes == null ? undefined : String(body.notes);
  return { version, notes, platform, file, signature, bytes: Buffer.from(text("package"), "base64") };
}

/** Checks a hold as the control call gives it: {afterBytes, announceLength?}; throws HttpError(400). */
export function holdFrom(body) {
  const afterBytes = body?.afterBytes;
  if (!Number.isInteger(afterBytes) || afterBytes < 0) throw new HttpError(400, "Falta o número de bytes a enviar.");
  if (body.announceLength !== undefined && typeof body.announceLength !== "boolean") {
    throw new HttpError(400, "O anúncio do tamanho é sim ou não.");
  }
  return { afterBytes, announceLength: body.announceLength ?? true, lifted: new Set() };
}

// A byte now and then keeps the updater's stall guard from ending a held download; far too few to move its count.
const trickleMs = 500;

/**
 * Sends the package's first bytes at once, then a byte every `trickleMs` (never the last one) until the hold is
 * lifted, then the rest, or nothing more when it is lifted with a cut. Without `announceLength` the answer carries
 * no length.
 */
function sendHeld(res, bytes, hold) {
  const headers = { "content-type": "application/octet-stream" };
  if (hold.announceLength) headers["content-length"] = bytes.length;
  res.writeHead(200, headers);
  let sent = Math.min(hold.afterBytes, bytes.length);
  res.write(bytes.subarray(0, sent));
  return new Promise((resolve) => {
    const stop = () => {
      clearInterval(timer);
      hold.lifted.delete(finish);
      resolve();
    };
    const finish = (cut) => {
      stop();
      if (cut) res.destroy();
      else res.end(bytes.subarray(sent));
    };
    const timer = setInterval(() => {
      if (sent < bytes.length - 1) res.write(bytes.subarray(sent, ++sent));
    }, trickleMs);
    hold.lifted.add(finish);
    res.on("close", stop);
  });
}

export function register(router) {
  router.add(
    "GET",
    `${feedPath}/latest.json`,
    ({ res, store, baseUrl }) => {
      const release = store.release;
      if (!release) {
        sendEmpty(res);
        return;
      }
      const manifest = { version: release.version, pub_date: store.now(), platforms: {} };
      if (release.notes !== undefined) manifest.notes = release.notes;
      manifest.platforms[release.platform] = {
        url: `${baseUrl}${feedPath}/${release.file}`,
        signature: release.signature,
      };
      sendJson(res, 200, manifest);
    },
    { auth: false },
  );
  router.add(
    "GET",
    `${feedPath}/:file`,
    async ({ res, store, params }) => {
      const release = store.release;
      if (!release || release.file !== params.file) throw new HttpError(404, "Pacote desconhecido.");
      if (store.releaseHold) await sendHeld(res, release.bytes, store.releaseHold);
      else sendBytes(res, 200, release.bytes, "application/octet-stream");
    },
    { auth: false },
  );

  const control = (method, handler) => router.add(method, "/__standin/release", handler, { auth: false });
  control("POST", ({ res, store, body }) => {
    store.release = releaseFrom(body);
    sendEmpty(res);
  });
  control("DELETE", ({ res, store }) => {
    store.release = null;
    sendEmpty(res);
  });

  const hold = (method, handler) => router.add(method, "/__standin/release/hold", handler, { auth: false });
  hold("POST", ({ res, store, body }) => {
    store.releaseHold = holdFrom(body);
    sendEmpty(res);
  });
  // Lifting the hold lets the downloads it keeps finish, or with "?cut=1" breaks them off.
  hold("DELETE", ({ res, store, query }) => {
    const lifted = store.releaseHold?.lifted ?? new Set();
    store.releaseHold = null;
    for (const finish of [...lifted]) finish(query.get("cut") === "1");
    sendEmpty(res);
  });
}
