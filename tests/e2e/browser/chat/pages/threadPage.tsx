// Test page of the thread's style check: MarkdownView's real output inside a thread, beside the message chrome that
// the message list writes (action row, branch switcher, errors, waiting indicator, editing, attachments). The query
// key `view` picks "thread" (default), "welcome" or "modal".

import { createRoot } from "react-dom/client";
import { MarkdownView } from "../../../../../web/chat";

declare global {
  interface Window {
    threadReady: boolean;
  }
}

const answer =
  String.raw`<think>
Primeiro confirmo os dias.
Depois somo as distâncias.
</think>

# Título de nível um

## Título de nível dois

### Título de nível três

#### Título de nível quatro

O primeiro parágrafo tem **negrito**, *itálico*, ~~riscado~~, ` +
  "`código`" +
  String.raw` e uma [ligação](https://exemplo.pt) com a fonte [3].

O segundo parágrafo tem a fórmula $x^2 + y^2$ e um erro $x^^2$.

- primeiro nível
  - segundo nível
    - terceiro nível
  - outro do segundo
    1. numerado dentro de marcas
- [x] tarefa feita
- [ ] tarefa por fazer

1. um
   1. um ponto um

> Uma citação com duas linhas
> e a segunda.

---

` +
  '```python\ndef custo(pessoas: int) -> float:\n    """Preço."""\n    # arredondado\n    return round(pessoas * 12.5, 2)\n```' +
  String.raw`

| Dia | Trilho | Distância | Notas |
|:---|:---:|---:|---|
| 1 | Cascata do Arado | 6 km | curto |
| 2 | Trilho da Preguiça | 11,2 km | longo |
| 3 | Mata da Albergaria | 8 km | sombra |

| Passo | Descrição | Notas |
|---|---|---|
| Um | Uma descrição muito comprida que passa dos sessenta caracteres, para que a tabela empilhe em cartões quando a janela é estreita, e depois continua ainda mais para encher a célula toda | Outra nota comprida, que com a primeira torna a tabela mais larga do que a coluna, para que cada célula pare nos 22rem |

$$
\sum_{i=1}^{n} x_i^2 \geq \frac{1}{n}\left(\sum_{i=1}^{n} x_i\right)^2 + \sum_{i=1}^{n} x_i^2 \geq \frac{1}{n}\left(\sum_{i=1}^{n} x_i\right)^2 + \sum_{i=1}^{n} x_i^2
$$

O último parágrafo.`;

const longUserText =
  "Uma mensagem comprida do utilizador, que ocupa várias linhas de texto.\nCom uma quebra de linha que fica.\n" +
  "palavra ".repeat(60);

const icon = (
  <svg width="14" height="14" viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth="2" aria-hidden="true">
    <path d="M5 12h14" />
  </svg>
);

const reveal =
  "opacity-0 transition-opacity group-hover:opacity-100 group-focus-within:opacity-100 focus-visible:opacity-100";

/** A wide and a narrow table, drawn directly, for the scroll shadows: nothing but the wrapper's background paints. */
function ShadowTables() {
  return (
    <>
      <div className="vn-table-wrap" id="shadow-wide" tabIndex={0}>
        <table className="vn-table">
          <tbody>
            <tr>
              <td style={{ minWidth: "2400px", height: "60px" }} />
            </tr>
          </tbody>
        </table>
      </div>
      <div className="vn-table-wrap" id="shadow-narrow" tabIndex={0}>
        <table className="vn-table">
          <tbody>
            <tr>
              <td style={{ height: "60px" }} />
            </tr>
          </tbody>
        </table>
      </div>
    </>
  );
}

function Thread() {
  return (
    <div className="vn-thread" id="thread">
      <div className="vn-thread-inner" id="thread-inner">
        <div className="vn-msg vn-msg-user group" id="msg-user">
          <div className="vn-message-attachments" id="user-attachments">
            <button type="button" className="vn-image-preview vn-transparent-preview" id="image-preview">
              <img alt="" width="200" height="120" src="data:image/gif;base64,R0lGODlhAQABAAAAACw=" />
            </button>
            <button type="button" className="vn-file-preview" id="file-preview">
              <span className="vn-file-icon">{icon}</span>
              <span className="vn-file-info">
                <strong>relatorio-final.pdf</strong>
                <span>PDF</span>
              </span>
            </button>
          </div>
          <div className="vn-bubble-user" id="bubble-user">
            {longUserText}
          </div>
          <div className="vn-msg-actions">
            <button type="button" className={`vn-action-btn ${reveal}`} id="user-action" aria-label="Copiar">
              {icon}
            </button>
            <span className="vn-msg-time opacity-0 transition-opacity group-hover:opacity-100" id="user-time">
              10:42
            </span>
          </div>
        </div>

        <div className="vn-msg vn-msg-assistant group" id="msg-assistant">
          <div className="vn-msg-body">
            <div className="vn-message-attachments" id="assistant-attachments">
              <div className="vn-image-card" id="image-card">
                <button type="button" className="vn-image-preview" id="card-preview">
                  <img alt="" width="200" height="120" src="data:image/gif;base64,R0lGODlhAQABAAAAACw=" />
                </button>
              </div>
            </div>
            <div className="vn-bubble-assistant" id="answer">
              <MarkdownView text={answer} />
            </div>
            <div className="vn-msg-actions" id="assistant-actions">
              <span className="vn-msg-model" id="model-pill">
                Orvan 2
              </span>
              <button type="button" className={`vn-action-btn ${reveal}`} id="assistant-action" aria-label="Copiar">
                {icon}
              </button>
              <button
                type="button"
                className={`vn-action-btn vn-feedback-ativo ${reveal}`}
                id="rated"
                aria-label="Gostei"
              >
                {icon}
              </button>
              <div className="vn-branchnav">
                <button type="button" className="vn-branchnav-btn" id="branch-prev" disabled aria-label="Anterior">
                  {icon}
                </button>
                <span className="vn-branchnav-count" id="branch-count">
                  1/2
                </span>
                <button type="button" className="vn-branchnav-btn" id="branch-next" aria-label="Seguinte">
                  {icon}
                </button>
              </div>
              <span
                className="vn-msg-gen"
                id="assistant-gen"
                title="Tempo de geração, incluindo preparação e raciocínio"
              >
                4 s
              </span>
              <span className="vn-msg-time opacity-0 transition-opacity group-hover:opacity-100" id="assistant-time">
                10:43
              </span>
            </div>
          </div>
        </div>

        <div className="vn-msg vn-msg-assistant vn-streaming group" id="msg-streaming">
          <div className="vn-msg-body">
            <div className="vn-wait" id="wait">
              <span className="vn-wait-dot vn-wait-think" id="wait-dot">
                <span className="vn-wait-halo" id="wait-halo" />
                <span className="vn-wait-core" id="wait-core" />
                <span className="vn-wait-sat" id="wait-sat" />
              </span>
              <span className="vn-wait-label" id="wait-label">
                A pensar
                <span className="vn-wait-dots" id="wait-dots">
                  <i />
                  <i />
                  <i />
                </span>
              </span>
            </div>
            <div className="vn-zell-arranque" id="arranque">
              <span className="vn-zell-arranque-tempo" id="arranque-tempo">
                Há 12 s
              </span>
              <div className="vn-zell-arranque-troca" id="arranque-troca">
                O modelo está a arrancar.
                <button type="button" className="vn-zell-arranque-botao" id="arranque-botao">
                  Responder já com o Zell 1
                </button>
              </div>
            </div>
            <div className="vn-bubble-assistant" id="streaming-answer">
              <MarkdownView text={"Em curso\n\n$$\n\\int_0^1 x\\,dx"} streaming />
              <span className="vn-cursor" id="cursor" />
            </div>
          </div>
        </div>

        <div className="vn-msg vn-msg-assistant group" id="msg-failed">
          <div className="vn-msg-body">
            <div className="vn-bubble-assistant">
              <MarkdownView text={"<think>Só pensei."} />
              <span className="vn-stopped-badge" id="stopped">
                parado
              </span>
            </div>
            <div className="vn-msg-error" role="alert" id="msg-error">
              {icon}
              <span className="vn-msg-error-text">A ligação foi interrompida.</span>
              <button type="button" className="vn-msg-error-retry" id="retry">
                Tentar de novo
              </button>
            </div>
          </div>
        </div>

        <div className="vn-msg vn-msg-user vn-flash group" id="msg-edit">
          <div className="vn-edit-box" id="edit-box">
            <textarea className="vn-edit-input" id="edit-input" defaultValue="Texto a editar" />
            <div className="vn-edit-actions">
              <button type="button" className="vn-edit-cancel" id="edit-cancel">
                Cancelar
              </button>
              <button type="button" className="vn-edit-save" id="edit-save">
                Guardar
              </button>
            </div>
          </div>
        </div>

        <ShadowTables />

        <div className="vn-error" role="alert" id="thread-error">
          Sem ligação ao servidor.
        </div>
      </div>
      <button type="button" className="vn-scroll-down" id="scroll-down" aria-label="Ir para o fim">
        {icon}
      </button>
    </div>
  );
}

function Welcome() {
  return (
    <div className="vn-welcome" id="welcome">
      <div className="vn-welcome-inner" id="welcome-inner">
        <div className="vn-empty-mark" id="empty-mark" />
        <h1 className="vn-welcome-title" id="welcome-title">
          Em que posso ajudar?
        </h1>
        <p className="vn-welcome-subtitle" id="welcome-subtitle">
          Pergunta o que quiseres.
        </p>
        <div className="vn-welcome-composer" id="welcome-composer" />
        <div className="vn-chips" id="chips">
          <button type="button" className="vn-chip" id="chip">
            {icon}
            Planear uma viagem
          </button>
        </div>
      </div>
    </div>
  );
}

function Modal() {
  return (
    <div className="vn-modal-backdrop">
      <div className="vn-modal vn-reader" id="reader" role="dialog">
        <div className="vn-reader-body" id="reader-body">
          <MarkdownView text={"| a | b |\n|---|---|\n| 1 | 2 |\n\n$$\nx^2\n$$"} />
        </div>
      </div>
    </div>
  );
}

const view = new URLSearchParams(location.search).get("view") ?? "thread";

// The thread stands on the shell's colour, as in the chat screen; the scroll caps of wide content must match it.
createRoot(document.getElementById("root")!).render(
  <div className="vn-shell" id="shell" style={{ height: "100%" }}>
    <main className="vn-main" id="main">
      {view === "welcome" ? <Welcome /> : view === "modal" ? <Modal /> : <Thread />}
    </main>
  </div>,
);

// Ready once KaTeX and highlight.js have loaded: only the unfinished formula of the streaming reply stays raw.
const rawWanted = view === "thread" ? 1 : 0;
const poll = () => {
  const raw = document.querySelectorAll(".vn-math-cru").length;
  const code = document.querySelectorAll("code[data-linguagem]").length;
  const highlighted = document.querySelectorAll("code[data-linguagem] span").length;
  if (document.getElementById("main")?.firstElementChild && raw === rawWanted && (code === 0 || highlighted > 0)) {
    window.threadReady = true;
  } else {
    requestAnimationFrame(poll);
  }
};
requestAnimationFrame(poll);
