// Test page of the schedules' style check: `ScheduleList` with an active, a proposed and a failing schedule (the
// first one's runs open, with a failed run and a run's files), `ScheduleForm` on a preset and on a bad expression,
// and `ScheduleProposalCard`, all over a fake service.

import { createRoot } from "react-dom/client";
import { TransportContext, type ApiClient } from "../../../../../web/foundation";
import { ScheduleForm } from "../../../../../web/work/schedules/ScheduleForm";
import { ScheduleList } from "../../../../../web/work/schedules/ScheduleList";
import { ScheduleProposalCard } from "../../../../../web/work/schedules/ScheduleProposalCard";

declare global {
  interface Window {
    schedulesReady: boolean;
  }
}

const base = {
  objetivo: "Resume as issues",
  modoAprovacao: "automatico",
  marca: "tiska",
  sites: [],
  conectores: null,
  avisos: { fim: true, precisaDeMim: true },
  politicaSessao: "nova",
};

const schedules = [
  {
    ...base,
    id: "a",
    titulo: "Resumo da manhã",
    descricao: "Todos os dias às 9h",
    estado: "ativo",
    gatilho: { cron: "0 9 * * *", fusoHorario: "Europe/Lisbon" },
    proximaEm: "2026-12-17T09:00:00Z",
  },
  {
    ...base,
    id: "p",
    titulo: "Preços semanais",
    descricao: "Todas as segundas-feiras às 10h",
    estado: "pendente",
    gatilho: { cron: "0 10 * * 1", fusoHorario: "Europe/Paris" },
  },
  {
    ...base,
    id: "e",
    titulo: "Faturas",
    descricao: "No dia 1 de cada mês às 9h",
    estado: "erro",
    gatilho: { cron: "0 9 1 * *", fusoHorario: "Europe/Lisbon" },
    ultimoResultado: "erro",
  },
];

const runs = [
  { id: "r1", agendadaPara: "2026-12-16T09:00:00Z", manual: false, resultado: "erro", detalhe: "O site não abriu." },
  {
    id: "r2",
    agendadaPara: "2026-12-15T09:00:00Z",
    manual: true,
    resultado: "concluida",
    conversationId: "c1",
    ficheiros: [{ id: "f1", nome: "resumo.md", url: "/api/work/files/f1" }],
  },
];

const fake = {
  work: {
    agendamentos: {
      listar: async () => ({ agendamentos: schedules, limites: { max: 10, intervaloMinimoMin: 60 } }),
      criar: async () => schedules[0],
      atualizar: async () => schedules[0],
      apagar: async () => undefined,
      executar: async () => runs[0],
      execucoes: async () => ({ execucoes: runs }),
    },
    fileBlob: async () => new Blob([""]),
  },
} as unknown as ApiClient;

const proposal = {
  seq: 1,
  tipo: "agendamento",
  em: "2026-12-16T10:00:00Z",
  id: "p",
  titulo: "Preços semanais",
  descricao: "Todas as segundas-feiras às 10h",
  fusoHorario: "Europe/Paris",
};

function Page() {
  const none = () => undefined;
  return (
    <TransportContext.Provider value={fake}>
      <div style={{ maxWidth: 760, margin: "24px auto", display: "grid", gap: 32 }}>
        <div id="list">
          <ScheduleList onOpen={none} />
        </div>
        <div id="form">
          <ScheduleForm
            inicial={{ titulo: "Resumo", objetivo: "Resume as issues" }}
            onGuardado={none}
            onCancelar={none}
          />
        </div>
        <div id="form-erro">
          <ScheduleForm inicial={{ cron: "0 24 * * *" }} onGuardado={none} onCancelar={none} />
        </div>
        <div id="proposta">
          <ScheduleProposalCard evento={proposal} />
        </div>
      </div>
    </TransportContext.Provider>
  );
}

const root = document.getElementById("root");
if (root) {
  createRoot(root).render(<Page />);
  const wait = () => {
    if (document.querySelectorAll(".vn-work-sched-list > li").length === 3) window.schedulesReady = true;
    else setTimeout(wait, 50);
  };
  wait();
}
