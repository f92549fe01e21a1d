import {
  ArrowDown,
  BriefcaseBusiness,
  Bug,
  ChevronRight,
  Compass,
  FolderOpen,
  Plus,
  ShieldCheck,
  TestTubeDiagonal,
} from "lucide-react";
import { useLayoutEffect, useRef, useState } from "react";
import { AppRail, BrandSymbolIcon, useLatest, useScrollAnchor, type Shell } from "../../foundation";
import { folderName } from "../recentProjects";
import { CodeComposer } from "./CodeComposer";
import { CodeRail } from "./CodeRail";
import { CodeReviewPane } from "./CodeReviewPane";
import { homeDescription, homeTitle, setupLink, starters } from "./codeScreenTexts";
import type { CodeScreenProps } from "./codeScreenTypes";
import { CodeTaskBrowserMount } from "./CodeTaskBrowserMount";
import { CodeThreadEntries } from "./CodeThreadEntries";
import { CodeTopBar } from "./CodeTopBar";
import { useCodeScreen } from "./useCodeScreen";

const starterIcons = { conhecer: Compass, problema: Bug, rever: TestTubeDiagonal } as const;
const stickPx = 80;

/** One coding session on screen: transcript, composer, approvals and the review of its changes. */
export function CodeScreen(props: CodeScreenProps) {
  const screen = useCodeScreen(props);
  const { folder, items, pending, running } = screen;
  const name = folder !== null ? folderName(folder) : null;
  const locked = running || pending !== null;
  const [taskBrowserOpen, setTaskBrowserOpen] = useState(false);
  const scrollRef = useRef<HTMLDivElement>(null);
  const inputRef = useRef<HTMLTextAreaElement>(null);
  const firstName = props.user.name?.trim().split(/\s+/)[0] ?? "";
  const { stuckRef } = screen;
  // Handlers of the transcript that keep their identity, so that a key press in the box does not render it again.
  const latest = useLatest(screen);
  const [threadHandlers] = useState(() => ({
    onUndo: (id: string) => void latest.current.undo(id),
    onStopAgent: (id: string) => latest.current.stopAgent(id),
  }));

  // Away from the end, what changes height above the view keeps the reader's place.
  useScrollAnchor(scrollRef, () => stuckRef.current);

  // Every change of the output or of the approval follows the end while the view sticks to it.
  useLayoutEffect(() => {
    const body = scrollRef.current;
    if (body && stuckRef.current) body.scrollTop = body.scrollHeight;
  }, [items, pending, stuckRef]);

  const onScroll = () => {
    const body = scrollRef.current;
    if (!body) return;
    const near = body.scrollHeight - body.scrollTop - body.clientHeight <= stickPx;
    if (near !== stuckRef.current) screen.setStuck(near);
  };

  const toLatest = () => {
    screen.setStuck(true);
    scrollRef.current?.scrollTo({ top: scrollRef.current.scrollHeight, behavior: "smooth" });
  };

  const shell: Shell = {
    ...props.shell,
    onNavigate: (path) => {
      if (path !== "/code") props.shell.onNavigate(path);
    },
  };

  const newConversation = () => {
    if (folder !== null) props.onOpenProject(folder, true);
    else screen.clearConversation();
  };

  const empty = items.length === 0;

  return (
    <div className="vn-app-frame">
      {taskBrowserOpen ? <CodeTaskBrowserMount shell={shell} onClose={() => setTaskBrowserOpen(false)} /> : null}
      <AppRail
        shell={shell}
        actions={
          <>
            <button type="button" className="vn-nav-item" onClick={() => setTaskBrowserOpen(true)}>
              <BriefcaseBusiness size={14} aria-hidden="true" />
              <span className="vn-nav-label">VornWork</span>
            </button>
            <button
              type="button"
              className="vn-nav-item vn-project-open"
              disabled={locked}
              onClick={() => void screen.chooseFolder()}
            >
              <FolderOpen size={14} aria-hidden="true" />
              <span className="vn-nav-label">Abrir projeto</span>
              <Plus size={14} aria-hidden="true" />
            </button>
          </>
        }
      >
        <CodeRail
          sessions={props.workspaceSessions ?? []}
          activeSessionId={props.initialSession?.id ?? null}
          search={screen.search}
          onSearch={screen.setSearch}
          onSelectSession={(session) => props.onSelectSession?.(session)}
          remote={props.remote ?? null}
          recents={screen.recents}
          folder={folder}
          now={screen.now}
          locked={locked}
          onOpenRecent={screen.openFolder}
          onRemoveRecent={screen.removeRecent}
        />
      </AppRail>
      <div className={screen.reviewOpen ? "vn-code vn-code-workspace has-review" : "vn-code vn-code-workspace"}>
        <CodeTopBar
          folderName={name}
          branch={screen.branch}
          connected={screen.mirrorConnected}
          hasItems={!empty}
          busy={locked}
          pending={pending !== null}
          changes={screen.changes.length}
          reviewOpen={screen.reviewOpen}
          hasFolder={folder !== null}
          onNewConversation={newConversation}
          onToggleReview={() => screen.setReviewOpen(!screen.reviewOpen)}
        />
        <section
          className={empty ? "vn-code-conversation is-home" : "vn-code-conversation"}
          aria-label="Conversa de programação"
        >
          <div className="vn-code-main" ref={scrollRef} onScroll={onScroll}>
            {!screen.bashReady ? (
              <div className="vn-code-setup">
                <strong>Prepara o Vorn Code</strong>
                <p>
                  Instala o{" "}
                  <a href={setupLink.href} target="_blank" rel="noreferrer">
                    {setupLink.label}
                  </a>{" "}
                  e volta a abrir a app para trabalhar com projetos. O Chat já está disponível.
                </p>
              </div>
            ) : null}
            {screen.sessionNote !== null ? <div className="vn-code-err">⚠ {screen.sessionNote}</div> : null}
            {empty ? (
              <div className="vn-code-home">
                <BrandSymbolIcon size={48} />
                <h1 className="vn-code-welcome-title">{homeTitle(firstName)}</h1>
                <p className="vn-code-home-description">{homeDescription(name)}</p>
              </div>
            ) : (
              <div className="vn-code-thread">
                <CodeThreadEntries items={items} running={running} {...threadHandlers} />
                {pending ? (
                  <button type="button" className="vn-code-pending-notice" onClick={() => screen.setReviewOpen(true)}>
                    <ShieldCheck size={17} aria-hidden="true" />
                    <span>
                      A aguardar a tua aprovação
                      <strong>{pending.request.summary}</strong>
                    </span>
                    <ChevronRight size={16} aria-hidden="true" />
                  </button>
                ) : running ? (
                  <div className="vn-code-working">
                    <span aria-hidden="true" />A trabalhar no projeto…
                  </div>
                ) : null}
              </div>
            )}
          </div>
          <div className="vn-code-composer-wrap">
            {!screen.stuck && !empty ? (
              <button type="button" className="vn-code-latest" onClick={toLatest}>
                <ArrowDown size={15} aria-hidden="true" /> Ir para o fim
              </button>
            ) : null}
            <CodeComposer
              inputRef={inputRef}
              draft={screen.draft}
              onDraft={screen.setDraft}
              folderName={name}
              running={running}
              pending={pending !== null}
              autoEdits={screen.autoEdits}
              onAutoEdits={screen.setAutoEdits}
              subAgents={screen.subAgents}
              onSubAgents={screen.setSubAgents}
              brand={screen.brand}
              onBrand={screen.setBrand}
              effort={screen.effort}
              onEffort={screen.setEffort}
              onSend={screen.send}
              onStop={screen.stop}
              onChooseFolder={() => void screen.chooseFolder()}
            />
          </div>
          {empty ? (
            <div className="vn-code-home-actions">
              <div className="vn-code-starters">
                {starters.map((starter) => {
                  const Icon = starterIcons[starter.id];
                  return (
                    <button
                      key={starter.id}
                      type="button"
                      onClick={() => {
                        screen.setDraft(starter.text);
                        inputRef.current?.focus();
                      }}
                    >
                      <Icon size={14} aria-hidden="true" />
                      {starter.label}
                    </button>
                  );
                })}
              </div>
              <p className="vn-code-home-footnote">
                <ShieldCheck size={14} aria-hidden="true" />
                {screen.autoEdits
                  ? "Edições automáticas · comandos com aprovação"
                  : "Alterações e comandos com a tua aprovação"}
              </p>
            </div>
          ) : null}
        </section>
        {screen.reviewOpen ? (
          <CodeReviewPane
            pending={pending}
            changes={screen.changes}
            selected={screen.selectedChange}
            busy={locked}
            folder={folder}
            folderName={name}
            connected={screen.mirrorConnected}
            onAnswer={screen.settle}
            onSelect={screen.setSelectedChange}
            onUndo={(id) => void screen.undo(id)}
            onClose={() => screen.setReviewOpen(false)}
          />
        ) : null}
      </div>
    </div>
  );
}
