// A scripted task for the task view's tests: a conversation whose assistant message carries the task, and a task
// that a test moves on stage by stage (plan review, steps, an approval, a question, a take-over, the result with
// files). Where the task waits for the user, the user's answer or decision lets it go on; the next stage is the
// test's to start.

import { HttpError } from "./http.mjs";
import { textMessage } from "./store.mjs";
import { addEvent, terminalStatuses } from "./tasks.mjs";

export const scriptStages = ["plano", "passos", "aprovacao", "pergunta", "controlo", "fim"];

const SITE = "loja.exemplo.pt";

// A 2x2 grey JPEG: the screenshot, the live frames and the replay key-frames.
export const scriptJpeg = Buffer.from(
  "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAgGBgcGBQgHBwcJCQgKDBQNDAsLDBkSEw8UHRofHh0aHBwgJC4nICIsIxwcKDcpLDAxNDQ0Hyc5PTgyPC4zNDL/wAALCAABAAEBAREA/8QAFAABAAAAAAAAAAAAAAAAAAAACf/EABQQAQAAAAAAAAAAAAAAAAAAAAD/2gAIAQEAAD8AKp//2Q==",
  "base64",
);

/** A one-page PDF with a line of text, its cross-reference table computed from the real offsets. */
export function scriptPdf(text) {
  const content = `BT /F1 18 Tf 40 100 Td (${text.replace(/[()\\]/g, "")}) Tj ET`;
  const objects = [
    "<< /Type /Catalog /Pages 2 0 R >>",
    "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 160] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
    `<< /Length ${Buffer.byteLength(content)} >>\nstream\n${content}\nendstream`,
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
  ];
  let body = "%PDF-1.4\n";
  const offsets = [];
  objects.forEach((object, index) => {
    offsets.push(Buffer.byteLength(body));
    body += `${index + 1} 0 obj\n${object}\nendobj\n`;
  });
  const xref = Buffer.byteLength(body);
  body += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n`;
  for (const offset of offsets) body += `${String(offset).padStart(10, "0")} 00000 n \n`;
  body += `trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  return Buffer.from(body, "latin1");
}

const plan = (current) =>
  ["Abrir a loja", "Escolher os auscultadores", "Pagar a encomenda"].map((content, index) => ({
    content,
    status: index < current ? "completed" : index === current ? "in_progress" : "pending",
  }));

function setStatus(store, task, status, fields = {}) {
  task.status = status;
  store.sessions.get(task.sessionId).estado = status;
  addEvent(store, task, { tipo: "estado", estado: status, tarefa: task.id, ...fields });
  // The event and live streams of an ended task close.
  if (terminalStatuses.has(status))
    for (const listener of store.taskListeners.get(task.id) ?? []) listener({ kind: "end" });
}

function addFile(store, task, nome, mime, bytes) {
  const id = store.id("wf");
  const previa = { pdf: mime === "application/pdf" ? `/api/work/files/${id}/preview/pdf` : null, paginas: [] };
  store.workFiles.set(id, {
    id,
    sessaoId: task.sessionId,
    tarefa: task.id,
    nome,
    mime,
    tamanho: bytes.length,
    sha256: "",
    origem: "servidor",
    criadoEm: store.now(),
    url: `/api/work/files/${id}`,
    previa,
    naBiblioteca: false,
    bytes,
  });
  addEvent(store, task, {
    tipo: "ficheiro",
    id,
    nome,
    mime,
    tamanho: bytes.length,
    origem: "servidor",
    tarefa: task.id,
  });
}

/** Seeds a conversation whose assistant message carries a new scripted task, which starts with its first stage. */
export function createScriptedTask(store, { titulo = "Comprar auscultadores" } = {}) {
  const conversationId = store.id("c");
  const userId = store.id("m");
  const replyId = store.id("m");
  const taskId = store.id("t");
  const sessionId = store.id("s");
  const at = store.now();
  store.conversations.set(conversationId, {
    id: conversationId,
    title: titulo,
    pinned: false,
    groupId: null,
    archived: false,
    lastMessageAt: at,
    leafId: replyId,
  });
  store.messages.set(userId, textMessage(userId, conversationId, null, "user", titulo, null, at));
  const reply = textMessage(replyId, conversationId, userId, "assistant", "A tarefa começou.", null, at);
  reply.content = [{ type: "text", text: "A tarefa começou.", workTaskId: taskId }];
  store.messages.set(replyId, reply);
  const task = {
    id: taskId,
    sessionId,
    status: "running",
    goal: titulo,
    url: `https://${SITE}/`,
    sites: [SITE],
    steps: [],
    result: "",
    error: "",
    tokens: 0,
    screenshot: null,
    pending: null,
    question: null,
    controlo: null,
    conectores: [],
    conectoresPedidos: null,
    agendamento: null,
    anexos: [],
    approvalMode: "manual",
    pausa: false,
    retomada: false,
    processor: null,
    conversationId,
    script: { stage: -1, inputs: [], keyframes: [], controlador: "agente" },
  };
  store.tasks.set(taskId, task);
  store.sessions.set(sessionId, {
    id: sessionId,
    titulo,
    estado: "running",
    motivo: null,
    atualizadaEm: at,
    execucoes: 1,
    conversationId,
    taskId,
    modoAprovacao: "manual",
    eventos: [],
  });
  addEvent(store, task, { tipo: "mensagem", autor: "utilizador", texto: titulo, tarefa: taskId });
  setStatus(store, task, "running");
  advanceScriptedTask(store, task);
  return task;
}

function waitsForUser(task) {
  return task.pending !== null || task.question !== null || task.controlo !== null;
}

/** Starts the next stage; refused while the task waits for the user or after the last one. */
export function advanceScriptedTask(store, task) {
  const script = task.script;
  if (waitsForUser(task)) throw new HttpError(409, "A tarefa está à espera do utilizador.");
  if (script.stage + 1 >= scriptStages.length) throw new HttpError(409, "O guião da tarefa já terminou.");
  script.stage += 1;
  const stage = scriptStages[script.stage];
  const event = (fields) => addEvent(store, task, { tarefa: task.id, ...fields });
  switch (stage) {
    case "plano":
      event({ tipo: "passo", texto: "A preparar o plano" });
      event({ tipo: "plano", itens: plan(0) });
      task.question = { id: store.id("q"), texto: "Revê o plano antes de eu começar.", origem: "plano" };
      event({ tipo: "pergunta", id: task.question.id, texto: task.question.texto, origem: "plano" });
      setStatus(store, task, "question");
      break;
    case "passos":
      event({ tipo: "ferramenta", fase: "inicio", chamada: "c1", nome: "abrir", rotulo: `A abrir ${SITE}` });
      event({ tipo: "ferramenta", fase: "progresso", chamada: "c1", saida: "GET / 200\n" });
      event({
        tipo: "ferramenta",
        fase: "fim",
        chamada: "c1",
        nome: "abrir",
        rotulo: `Abri ${SITE}`,
        dados: { tipo: "pagina", url: `https://${SITE}/audio`, titulo: "Áudio" },
      });
      task.screenshot = scriptJpeg.toString("base64");
      script.keyframes.push({ seq: script.keyframes.length + 1, at: store.now(), label: "Loja aberta" });
      event({ tipo: "captura" });
      event({ tipo: "passo", texto: "Escolhi os auscultadores X200" });
      event({ tipo: "plano", itens: plan(1) });
      break;
    case "aprovacao":
      task.pending = {
        id: store.id("p"),
        action: "click",
        label: "Adicionar ao carrinho",
        site: SITE,
        value: "",
        detail: "",
        classe: "escrita",
        risk: "normal",
        riskReasons: [],
        pausada: false,
        highlight: null,
      };
      event({ tipo: "aprovacao", fase: "pedida" });
      setStatus(store, task, "approval");
      break;
    case "pergunta":
      task.question = {
        id: store.id("q"),
        texto: "Qual é o código postal da entrega?",
        opcoes: ["1000-001", "4000-001"],
      };
      event({ tipo: "pergunta", id: task.question.id, texto: task.question.texto, opcoes: task.question.opcoes });
      setStatus(store, task, "question");
      break;
    case "controlo":
      task.controlo = {
        id: store.id("k"),
        motivo: "Inicia sessão na loja para pagar.",
        site: SITE,
        desde: store.now(),
      };
      event({ tipo: "controlo", estado: "pedido", site: SITE, motivo: task.controlo.motivo });
      break;
    case "fim": {
      script.keyframes.push({ seq: script.keyframes.length + 1, at: store.now(), label: "Encomenda feita" });
      event({ tipo: "plano", itens: plan(3) });
      addFile(store, task, "fatura.pdf", "application/pdf", scriptPdf("Fatura 2026-0042"));
      const notes = Buffer.from("# Encomenda\n\nAuscultadores X200, 59,90 EUR.\n");
      addFile(store, task, "notas.md", "text/markdown", notes);
      task.result = "## Encomenda feita\n\nComprei os auscultadores X200 por 59,90 EUR. A fatura está nos ficheiros.";
      event({ tipo: "mensagem", autor: "agente", final: true, texto: task.result });
      setStatus(store, task, "done");
      break;
    }
  }
  return stage;
}

/** The user's decision on the scripted task's approval: approved or refused, the task goes on; stop ends it. */
export function decideScriptedTask(store, task, { action, ticket }) {
  if (!["approve", "deny", "stop"].includes(action)) throw new HttpError(400, "Ação desconhecida.");
  if (terminalStatuses.has(task.status)) throw new HttpError(409, "A tarefa já terminou.");
  if (action === "stop") {
    task.pending = null;
    task.question = null;
    task.controlo = null;
    setStatus(store, task, "stopped");
    return;
  }
  if (!task.pending || ticket !== task.pending.id) throw new HttpError(409, "Aprovação inválida ou já utilizada.");
  const label = task.pending.label;
  task.pending = null;
  const decisao = action === "approve" ? "aprovada" : "recusada";
  addEvent(store, task, {
    tipo: "aprovacao",
    fase: "decidida",
    decisao,
    por: "humano",
    resumo: label,
    tarefa: task.id,
  });
  setStatus(store, task, "running");
}

/** A message to the scripted task: an answer to its open question lets it go on. */
export function answerScriptedTask(store, task, { texto, perguntaId }) {
  if (task.question && perguntaId === task.question.id) {
    addEvent(store, task, {
      tipo: "pergunta",
      id: task.question.id,
      texto: task.question.texto,
      resposta: texto,
      tarefa: task.id,
    });
    task.question = null;
    setStatus(store, task, "running");
    return;
  }
  addEvent(store, task, { tipo: "mensagem", autor: "utilizador", texto, tarefa: task.id });
}

/** A live command to the scripted task: taking over answers its take-over request; input is kept for the tests. */
export function commandScriptedTask(store, task, body, estado) {
  if (body.tipo === "assumir" || body.tipo === "devolver") {
    task.script.controlador = estado.controlador;
    for (const listener of store.taskListeners.get(task.id) ?? []) listener({ kind: "live", estado });
  }
  if (body.tipo === "assumir" && task.controlo) {
    addEvent(store, task, { tipo: "controlo", estado: "ativo", site: task.controlo.site, tarefa: task.id });
  } else if (body.tipo === "entrada") {
    task.script.inputs.push(...body.eventos);
  } else if (body.tipo === "devolver" && task.controlo) {
    task.controlo = null;
    addEvent(store, task, { tipo: "controlo", estado: "devolvido", duracaoMs: 4000, tarefa: task.id });
  }
}

export function scriptedState(task) {
  return {
    taskId: task.id,
    sessionId: task.sessionId,
    conversationId: task.conversationId,
    etapa: scriptStages[task.script.stage] ?? null,
    estado: task.status,
    aEspera: waitsForUser(task),
    entradas: task.script.inputs,
  };
}
