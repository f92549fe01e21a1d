// The library of documents and the profile's activity. Tests replace either answer over /__standin/library/ (any
// JSON, bad shapes included); the general fault switches make them fail or wait.

import { HttpError, sendEmpty, sendJson } from "../lib/http.mjs";

const dayMs = 24 * 60 * 60 * 1000;

function seededDocuments(store) {
  const at = (daysAgo) => new Date(Date.now() - daysAgo * dayMs).toISOString();
  const conversationId = [...store.conversations.keys()][0];
  return [
    {
      id: "doc-relatorio",
      title: "Relatório anual 2025",
      fileAsset: { fileName: "relatorio-anual.pdf", bytes: 2_411_724 },
      status: "ready",
      chunkCount: 48,
      createdAt: at(3),
      conversationId,
    },
    {
      id: "doc-notas",
      title: "Notas da reunião",
      fileAsset: { fileName: "notas.md", bytes: 5_120 },
      status: "embedding",
      chunkCount: 0,
      createdAt: at(1),
    },
    {
      id: "doc-custos",
      title: "Folha de custos",
      fileAsset: { fileName: "custos.xlsx", bytes: 88_000 },
      status: "failed",
      chunkCount: 0,
      createdAt: at(0),
    },
  ];
}

function documentsOf(store) {
  store.documents ??= seededDocuments(store);
  return store.documents;
}

/** YYYY-MM-DD of a moment in a time zone. */
function dateIn(timeZone, at) {
  return new Intl.DateTimeFormat("en-CA", { timeZone, year: "numeric", month: "2-digit", day: "2-digit" }).format(at);
}

function validZone(timeZone) {
  try {
    dateIn(timeZone, new Date());
    return true;
  } catch {
    return false;
  }
}

/** A year of activity ending today in that zone: a steady pattern with quiet days, the same on every call. */
export function generatedActivity(store, timeZone, now = new Date()) {
  const [year, month, day] = dateIn(timeZone, now).split("-").map(Number);
  const today = Date.UTC(year, month - 1, day, 12);
  const days = [];
  for (let i = 0; i < 365; i++) {
    const date = new Date(today - (364 - i) * dayMs).toISOString().slice(0, 10);
    const quiet = i % 3 === 1 || i % 7 === 6;
    const inputTokens = quiet ? 0 : 200 + ((i * 37) % 11) * 150;
    const outputTokens = quiet ? 0 : 300 + ((i * 53) % 13) * 220;
    days.push({ date, inputTokens, outputTokens, requests: quiet ? 0 : 1 + (i % 5) });
  }
  const sum = (key) => days.reduce((total, entry) => total + entry[key], 0);
  const inputTokens = sum("inputTokens");
  const outputTokens = sum("outputTokens");
  let currentStreak = 0;
  let longestStreak = 0;
  let run = 0;
  for (const entry of days) {
    run = entry.requests > 0 ? run + 1 : 0;
    longestStreak = Math.max(longestStreak, run);
  }
  for (let i = days.length - 1; i >= 0 && days[i].requests > 0; i--) currentStreak += 1;
  return {
    name: store.user.name,
    totals: {
      tokens: inputTokens + outputTokens,
      conversations: store.conversations.size,
      requests: sum("requests"),
      inputTokens,
      outputTokens,
    },
    peakDayTokens: Math.max(...days.map((entry) => entry.inputTokens + entry.outputTokens)),
    currentStreak,
    longestStreak,
    activeDays: days.filter((entry) => entry.requests > 0).length,
    days,
    models: [
      { name: "Vorn Zell 3", tokens: Math.round((inputTokens + outputTokens) * 0.6), requests: 412 },
      { name: "Tiska mini", tokens: Math.round((inputTokens + outputTokens) * 0.3), requests: 120 },
      { name: "Orvan 2", tokens: Math.round((inputTokens + outputTokens) * 0.1), requests: 31 },
    ],
    timeZone,
  };
}

export function register(router) {
  router.add("GET", "/api/documents", ({ res, store }) => {
    sendJson(res, 200, { documents: documentsOf(store) });
  });

  router.add("DELETE", "/api/documents", ({ res, store, body }) => {
    if (typeof body?.id !== "string" || body.id === "") throw new HttpError(400, "Pedido inválido.");
    const documents = documentsOf(store);
    const index = documents.findIndex((entry) => entry?.id === body.id);
    if (index < 0) throw new HttpError(404, "Documento não encontrado.");
    documents.splice(index, 1);
    sendEmpty(res);
  });

  router.add("GET", "/api/profile/activity", ({ res, store, query }) => {
    if (store.activityAnswer !== undefined) {
      sendJson(res, 200, store.activityAnswer);
      return;
    }
    const timeZone = query.get("timeZone") ?? "";
    if (!validZone(timeZone)) throw new HttpError(400, "Fuso horário inválido.");
    sendJson(res, 200, generatedActivity(store, timeZone));
  });

  const control = (method, path, handler) => router.add(method, `/__standin/library${path}`, handler, { auth: false });

  // The list GET /api/documents answers from now on, as given.
  control("PUT", "/documents", ({ res, store, body }) => {
    if (!Array.isArray(body?.documents)) throw new HttpError(400, "Falta a lista documents.");
    store.documents = body.documents;
    sendEmpty(res);
  });
  control("GET", "/documents", ({ res, store }) => sendJson(res, 200, { documents: documentsOf(store) }));

  // Any JSON value becomes the activity answer, as given; DELETE goes back to the generated year.
  control("PUT", "/activity", ({ res, store, body }) => {
    store.activityAnswer = body === undefined ? null : body;
    sendEmpty(res);
  });
  control("DELETE", "/activity", ({ res, store }) => {
    delete store.activityAnswer;
    sendEmpty(res);
  });
}
