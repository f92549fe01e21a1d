// Test page of the library and profile style check: the real LibraryPage (its requests answered in the page) and
// the real ActivityView with a year of activity. The query key `view` picks "library" (default) or "profile".

import { createRoot } from "react-dom/client";
import { ActivityView } from "../../../../../web/settings/ActivityView";
import { LibraryPage } from "../../../../../web/settings/LibraryPage";

const documents = [
  {
    id: "d1",
    title: "Relatório anual com um título tão comprido que nunca cabe numa só linha da lista de documentos ".repeat(4),
    fileAsset: { fileName: "relatorio.pdf", bytes: 2_411_724 },
    status: "ready",
    chunkCount: 48,
    createdAt: "2026-03-04T10:00:00Z",
    conversationId: "c1",
  },
  {
    id: "d2",
    title: "Notas da reunião",
    fileAsset: { fileName: "notas.md", bytes: 5120 },
    status: "embedding",
    chunkCount: 0,
    createdAt: "2026-03-05T10:00:00Z",
  },
  {
    id: "d3",
    title: "Folha de custos",
    fileAsset: { fileName: "custos.xlsx", bytes: 88000 },
    status: "failed",
    chunkCount: 0,
    createdAt: "2026-03-06T10:00:00Z",
  },
];

/** 365 days ending 2026-03-06: quiet days, and the four levels in turn. */
function activity() {
  const last = Date.UTC(2026, 2, 6, 12);
  const days = Array.from({ length: 365 }, (_, i) => ({
    date: new Date(last - (364 - i) * 86_400_000).toISOString().slice(0, 10),
    inputTokens: 0,
    outputTokens: i % 5 === 0 ? 0 : (i % 4) * 250 + 10,
    requests: i % 5 === 0 ? 0 : 2,
  }));
  return {
    name: "Ana Teste",
    totals: { tokens: 15_300_000, conversations: 41, requests: 1234, inputTokens: 800_000, outputTokens: 14_500_000 },
    peakDayTokens: 12_400,
    currentStreak: 4,
    longestStreak: 21,
    activeDays: 292,
    days,
    models: [
      { name: "Vorn Zell 3", tokens: 9_000_000, requests: 812 },
      { name: "Tiska mini", tokens: 6_000_000, requests: 422 },
    ],
    timeZone: "Europe/Lisbon",
  };
}

window.fetch = () => Promise.resolve(Response.json({ documents }));

const shell = {
  activePath: "/library",
  user: { name: "Ana Teste", email: "ana@exemplo.pt" },
  onNavigate: () => undefined,
  onSignOut: () => undefined,
};
const view = new URLSearchParams(window.location.search).get("view") ?? "library";
const root = document.getElementById("root");
if (!root) throw new Error("no #root");
createRoot(root).render(
  view === "profile" ? (
    <div className="vn-page-body">
      <ActivityView
        load={() => Promise.resolve(activity())}
        onBack={() => undefined}
        onEdit={() => undefined}
        onExport={() => undefined}
      />
    </div>
  ) : (
    <LibraryPage
      serverUrl="http://127.0.0.1:9"
      token="tok"
      onUnauthorized={() => undefined}
      onOpenConversation={() => undefined}
      shell={shell}
    />
  ),
);
