import { ArrowUp, Earth, Square, X } from "lucide-react";
import { useRef, useState } from "react";
import { MarkdownView } from "../chat";
import type { CodeBrand } from "../code/codeTurnClient";
import { serverConfig, useScrollAnchor, type Shell } from "../foundation";
import { safeResultLinks } from "./safeResultLinks";
import { httpsAddresses } from "./taskAddresses";
import { TaskBrowserApprovalCard } from "./TaskBrowserApprovalCard";
import { brandLabels, missingAddressText, panelTexts } from "./taskBrowserTexts";
import { useTaskBrowser } from "./useTaskBrowser";

export type TaskBrowserPanelProps = {
  shell: Shell;
  /** Shown inside another screen, with a close button. */
  embedded?: boolean;
  onClose?: () => void;
};

const brands = Object.keys(brandLabels) as CodeBrand[];

function modelOriginsUrl(): string {
  try {
    return new URL("/ia", serverConfig.serverUrl).href;
  } catch {
    return "/ia";
  }
}

/** The local task's conversation: the task, its steps in the browser, the approval card and the result. */
export function TaskBrowserPanel({ shell, embedded = false, onClose }: TaskBrowserPanelProps) {
  const browser = useTaskBrowser();
  const [text, setText] = useState("");
  const [formError, setFormError] = useState("");
  const thread = useRef<HTMLDivElement>(null);
  // The steps above the result grow while it is read.
  useScrollAnchor(thread);
  if (!browser) return null;
  const busy = browser.status === "running" || browser.status === "stopping";

  const submit = () => {
    if (busy || text.trim() === "") return;
    const [first, ...rest] = httpsAddresses(text);
    if (first === undefined) {
      setFormError(missingAddressText);
      return;
    }
    const sites = [...new Set(rest)].filter((site) => site !== first);
    setFormError("");
    setText("");
    browser.start({ goal: text, url: first, sites: sites.join(" ") });
  };

  return (
    <section className="vn-work-chat" aria-label={panelTexts.label}>
      <header>
        <Earth size={16} aria-hidden="true" />
        <strong>{panelTexts.title}</strong>
        <span>{panelTexts.local}</span>
        <button type="button" onClick={() => shell.onNavigate("/work")}>
          {panelTexts.cloud}
        </button>
        {embedded ? (
          <button type="button" aria-label={panelTexts.close} onClick={onClose}>
            <X size={16} aria-hidden="true" />
          </button>
        ) : null}
      </header>
      <div className="vn-work-chat-thread" role="log" ref={thread}>
        {browser.goal !== "" && browser.status !== "idle" ? (
          <div className="vn-bubble-user">{browser.goal}</div>
        ) : (
          <p>{panelTexts.empty}</p>
        )}
        {browser.steps.length > 0 ? (
          <details>
            <summary>
              {browser.steps.length}
              {panelTexts.steps}
            </summary>
            <ol>
              {browser.steps.map((step) => (
                <li key={step.id} data-status={step.status}>
                  {step.label}
                  {step.detail !== undefined ? <small> {step.detail}</small> : null}
                </li>
              ))}
            </ol>
          </details>
        ) : null}
        <TaskBrowserApprovalCard inline />
        {browser.result !== "" ? (
          <div className="vn-work-result">
            <small>{panelTexts.resultNotice}</small>
            <MarkdownView text={safeResultLinks(browser.result)} />
          </div>
        ) : null}
        {browser.error !== "" ? <p role="alert">{browser.error}</p> : null}
        {busy ? <p role="status">{browser.approval ? panelTexts.waitingApproval : panelTexts.working}</p> : null}
      </div>
      <form
        onSubmit={(event) => {
          event.preventDefault();
          submit();
        }}
      >
        {formError !== "" ? <p role="alert">{formError}</p> : null}
        <textarea
          value={text}
          maxLength={4_000}
          rows={2}
          placeholder={panelTexts.placeholder}
          aria-label={panelTexts.input}
          disabled={busy}
          onChange={(event) => setText(event.target.value)}
        />
        <div>
          <select
            aria-label={panelTexts.model}
            value={browser.brand}
            disabled={busy}
            onChange={(event) => browser.setBrand(event.target.value as CodeBrand)}
          >
            {brands.map((brand) => (
              <option key={brand} value={brand}>
                {brandLabels[brand]}
              </option>
            ))}
          </select>
          {busy ? (
            <button type="button" aria-label={panelTexts.stop} onClick={browser.stop}>
              <Square size={14} aria-hidden="true" />
            </button>
          ) : (
            <button type="submit" aria-label={panelTexts.send} disabled={text.trim() === ""}>
              <ArrowUp size={14} aria-hidden="true" />
            </button>
          )}
        </div>
      </form>
      <small>
        {panelTexts.footnoteStart}
        {brandLabels[browser.brand]}
        {panelTexts.footnoteEnd}{" "}
        <a href={modelOriginsUrl()} target="_blank" rel="noopener noreferrer">
          {panelTexts.origins}
        </a>
      </small>
    </section>
  );
}
