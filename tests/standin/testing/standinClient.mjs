// A stand-in for one test file: started before its tests, reset before each, with the signed-in calls they make.

import assert from "node:assert/strict";
import { after, before, beforeEach } from "node:test";
import { STANDIN_TOKEN, startStandin } from "../server.mjs";

const auth = { authorization: `Bearer ${STANDIN_TOKEN}` };

export function useStandin() {
  let standin;
  before(async () => {
    standin = await startStandin();
  });
  after(() => standin.close());
  beforeEach(() => standin.reset());

  const call = (path, init = {}) =>
    fetch(standin.url + path, { ...init, headers: { ...auth, ...(init.headers ?? {}) } });
  const postJson = (path, body) =>
    call(path, { method: "POST", headers: { "content-type": "application/json" }, body: JSON.stringify(body) });
  /** The answer's JSON, once it is a 200. */
  const json = async (pending) => {
    const response = await pending;
    const text = await response.text();
    assert.equal(response.status, 200, text);
    return JSON.parse(text);
  };

  return { server: () => standin, call, postJson, json };
}
