// Scheduled tasks: what the service keeps of a schedule, the wording it gives it, its runs (by hand or seeded by a
// test) and the schedule that a task proposes ("pendente" until the user confirms it).

import { HttpError } from "./http.mjs";
import { addEvent } from "./tasks.mjs";

export const scheduleLimits = { max: 10, intervaloMinimoMin: 60 };

const aliases = new Set(["@hourly", "@daily", "@midnight", "@weekly", "@monthly", "@yearly", "@annually"]);

const wordings = new Map([
  ["0 9 * * *", "Todos os dias às 9h"],
  ["30 8 * * 1-5", "Dias úteis às 8h30"],
  ["0 10 * * 1", "Todas as segundas-feiras às 10h"],
  ["0 9 1 * *", "No dia 1 de cada mês às 9h"],
  ["0 8 * * 1-5", "Dias úteis às 8h"],
]);

const runResults = new Set([
  "pendente",
  "na_fila",
  "a_decorrer",
  "concluida",
  "a_espera",
  "erro",
  "parada",
  "interrompida",
  "ignorada",
]);

function requireText(value, message) {
  if (typeof value !== "string" || value.trim() === "") throw new HttpError(400, message);
  return value;
}

/** A five-field expression or a named shortcut; the service reads it more closely than this. */
function checkCron(cron) {
  const text = requireText(cron, "O agendamento precisa de uma frequência.").trim().replace(/\s+/g, " ");
  if (aliases.has(text.toLowerCase())) return text;
  if (text.length > 120 || text.split(" ").length !== 5 || !/^[\w*,/\- ]+$/.test(text))
    throw new HttpError(400, "A expressão cron é inválida.", "cron_invalido");
  return text;
}

function checkZone(zone) {
  if (zone === undefined || zone === null || zone === "") return "Europe/Lisbon";
  try {
    new Intl.DateTimeFormat("en-US", { timeZone: zone });
    return zone;
  } catch {
    throw new HttpError(400, `Fuso horário desconhecido: ${zone}.`, "fuso_invalido");
  }
}

export function describeSchedule(cron) {
  return wordings.get(cron) ?? `Segundo a expressão «${cron}»`;
}

function checkedFields(body) {
  const cron = checkCron(body.cron);
  return {
    titulo: requireText(body.titulo, "O agendamento precisa de um título.").trim(),
    objetivo: requireText(body.objetivo, "O agendamento precisa de um objetivo.").trim(),
    cron,
    fusoHorario: checkZone(body.fusoHorario),
    modoAprovacao: body.modoAprovacao === "manual" ? "manual" : "automatico",
    marca: typeof body.marca === "string" && body.marca !== "" ? body.marca : "tiska",
    sites: Array.isArray(body.sites) ? body.sites.filter((site) => typeof site === "string") : [],
    conectores: Array.isArray(body.conectores) ? body.conectores.filter((id) => typeof id === "string") : null,
    avisos: { fim: body.avisos?.fim !== false, precisaDeMim: body.avisos?.precisaDeMim !== false },
    politicaSessao: body.politicaSessao === "continuar" ? "continuar" : "nova",
  };
}

function build(store, fields, base) {
  return {
    ...base,
    ...fields,
    descricao: describeSchedule(fields.cron),
    gatilho: { cron: fields.cron, fusoHorario: fields.fusoHorario },
    atualizadoEm: store.now(),
  };
}

function activeCount(store) {
  return [...store.schedules.values()].filter((schedule) => schedule.estado === "ativo").length;
}

function checkRoomForActive(store) {
  if (activeCount(store) >= scheduleLimits.max)
    throw new HttpError(409, "Atingiste o limite de tarefas agendadas ativas.", "limite_agendamentos");
}

export function findSchedule(store, id) {
  const found = store.schedules.get(id);
  if (!found) throw new HttpError(404, "Agendamento não encontrado.");
  return found;
}

export function createSchedule(store, body, estado = "ativo") {
  const fields = checkedFields(body ?? {});
  if (estado === "ativo") checkRoomForActive(store);
  const origem = typeof body?.origemSessionId === "string" ? { origemSessionId: body.origemSessionId } : {};
  const schedule = build(store, fields, { id: store.id("ag"), estado, execucoes: [], proximaEm: null, ...origem });
  store.schedules.set(schedule.id, schedule);
  return schedule;
}

/** A full update (the form's body) or a state change ({estado} alone: "ativo" or "pausado"). */
export function updateSchedule(store, id, body) {
  const found = findSchedule(store, id);
  const { estado, ...rest } = body ?? {};
  if (estado !== undefined && estado !== "ativo" && estado !== "pausado")
    throw new HttpError(400, "Estado inválido.", "estado_invalido");
  let updated = found;
  if (Object.keys(rest).length > 0) {
    const current = {
      titulo: found.titulo,
      objetivo: found.objetivo,
      cron: found.gatilho.cron,
      fusoHorario: found.gatilho.fusoHorario,
      modoAprovacao: found.modoAprovacao,
      marca: found.marca,
      sites: found.sites,
      conectores: found.conectores,
      avisos: found.avisos,
      politicaSessao: found.politicaSessao,
    };
    updated = build(store, checkedFields({ ...current, ...rest }), found);
  }
  if (estado !== undefined && estado !== found.estado) {
    if (estado === "ativo") checkRoomForActive(store);
    updated = { ...updated, estado };
  }
  store.schedules.set(id, updated);
  return updated;
}

export function publicSchedule({ execucoes: _execucoes, ...rest }) {
  return rest;
}

function noteRun(store, schedule, run) {
  schedule.execucoes.unshift(run);
  schedule.ultimoResultado = run.resultado;
  schedule.ultimaEm = run.agendadaPara;
  store.schedules.set(schedule.id, schedule);
  return run;
}

/** "Executar agora": a manual run, queued; a repeated request id gives the same run. */
export function runScheduleNow(store, id, requestId) {
  const found = findSchedule(store, id);
  requireText(requestId, "Falta o identificador do pedido.");
  if (found.estado === "pendente")
    throw new HttpError(409, "Confirma a tarefa agendada antes de a executar.", "agendamento_pendente");
  const repeated = found.execucoes.find((run) => run.requestId === requestId);
  if (repeated) return repeated;
  return noteRun(store, found, {
    id: store.id("ex"),
    agendadaPara: store.now(),
    manual: true,
    resultado: "na_fila",
    requestId,
  });
}

export function publicRun({ requestId: _requestId, ...rest }) {
  return rest;
}

/** A past run a test seeds: its result, a detail, and optionally a file the run made and its conversation. */
export function seedRun(store, id, body = {}) {
  const found = findSchedule(store, id);
  const resultado = body.resultado ?? "concluida";
  if (!runResults.has(resultado)) throw new HttpError(400, "Resultado de execução desconhecido.");
  const run = { id: store.id("ex"), agendadaPara: body.agendadaPara ?? store.now(), manual: false, resultado };
  if (typeof body.detalhe === "string") run.detalhe = body.detalhe;
  if (typeof body.conversationId === "string") run.conversationId = body.conversationId;
  if (typeof body.ficheiro === "string" && body.ficheiro !== "") {
    const fileId = store.id("wf");
    const bytes = Buffer.from(`# ${found.titulo}\n\nResultado da execução ${run.id}.\n`);
    store.workFiles.set(fileId, {
      id: fileId,
      sessaoId: null,
      tarefa: null,
      nome: body.ficheiro,
      mime: "text/markdown",
      tamanho: bytes.length,
      sha256: "",
      origem: "servidor",
      criadoEm: store.now(),
      url: `/api/work/files/${fileId}`,
      previa: { pdf: null, paginas: [] },
      naBiblioteca: false,
      bytes,
    });
    run.ficheiros = [{ id: fileId, nome: body.ficheiro, url: `/api/work/files/${fileId}` }];
  }
  return noteRun(store, found, run);
}

/** The agent proposes repeating its task: a "pendente" schedule, announced as an "agendamento" event. */
export function proposeSchedule(store, task, { cron = "0 9 * * *", fusoHorario = "Europe/Lisbon" } = {}) {
  const schedule = createSchedule(
    store,
    { titulo: task.goal, objetivo: task.goal, cron, fusoHorario, sites: task.sites, origemSessionId: task.sessionId },
    "pendente",
  );
  addEvent(store, task, {
    tipo: "agendamento",
    id: schedule.id,
    titulo: schedule.titulo,
    descricao: schedule.descricao,
    cron: schedule.gatilho.cron,
    fusoHorario: schedule.gatilho.fusoHorario,
    tarefa: task.id,
  });
  return schedule;
}
