// The desktop update feed: the manifest the shell's updater checks and the package it downloads. Nothing is
// offered until a test publishes a release (204, the feed's "no update"); the signature is the test's, made with
// the key the test build trusts.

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
    ({ res, store, params }) => {
      const release = store.release;
      if (!release || release.file !== params.file) throw new HttpError(404, "Pacote desconhecido.");
      sendBytes(res, 200, release.bytes, "application/octet-stream");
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
}
