import { Archive, Briefcase, Code, Layers, Library, ListChecks, Search, SquarePen, Timer } from "lucide-react";
import type { ReactNode, Ref } from "react";

export type SidebarNavProps = {
  searchOpen: boolean;
  showArchived: boolean;
  /** The VornWork and Vorn Code entries show only when the page has no navigation of its own. */
  showWorkspaces: boolean;
  onNewChat: () => void;
  onNewTemporary?: () => void;
  onToggleSearch: () => void;
  onOpenArtifacts?: () => void;
  onOpenWorkTasks?: () => void;
  onToggleArchived: () => void;
  /** Receives the search button, where the focus goes back when the search closes. */
  searchButtonRef?: Ref<HTMLButtonElement>;
  /** Goes to a route of the app. */
  go: (path: string) => void;
  /** Called after any navigation. */
  onNavigate?: () => void;
};

function Item({
  icon,
  label,
  title,
  className = "vn-nav-item",
  pressed,
  expanded,
  buttonRef,
  onClick,
}: {
  icon: ReactNode;
  label: string;
  title: string;
  className?: string;
  pressed?: boolean;
  expanded?: boolean;
  buttonRef?: Ref<HTMLButtonElement> | undefined;
  onClick: () => void;
}) {
  const active = pressed === true || expanded === true;
  return (
    <button
      ref={buttonRef}
      type="button"
      className={active ? `${className} vn-nav-item-active` : className}
      title={title}
      aria-pressed={pressed}
      aria-expanded={expanded}
      onClick={onClick}
    >
      {icon}
      <span className="vn-nav-label">{label}</span>
    </button>
  );
}

/** The chat's navigation block: new and temporary conversations, search, library, artifacts, tasks and archive. */
export function SidebarNav(props: SidebarNavProps) {
  const { go, onNavigate, onNewTemporary, onOpenArtifacts, onOpenWorkTasks } = props;
  const after = (action: () => void) => () => {
    action();
    onNavigate?.();
  };
  return (
    <nav className="vn-nav" aria-label="Navegação do chat">
      <Item
        className="vn-nav-item vn-new-conversation"
        icon={<SquarePen size={14} aria-hidden="true" />}
        label="Nova conversa"
        title="Nova conversa"
        onClick={props.onNewChat}
      />
      {onNewTemporary ? (
        <Item
          icon={<Timer size={14} aria-hidden="true" />}
          label="Conversa temporária"
          title="Conversa temporária — fora do histórico, apagada em 24h"
          onClick={after(onNewTemporary)}
        />
      ) : null}
      <Item
        icon={<Search size={14} aria-hidden="true" />}
        label="Pesquisar"
        title="Pesquisar"
        expanded={props.searchOpen}
        buttonRef={props.searchButtonRef}
        onClick={props.onToggleSearch}
      />
      <Item
        icon={<Library size={14} aria-hidden="true" />}
        label="Biblioteca"
        title="Biblioteca"
        onClick={after(() => go("/library"))}
      />
      {onOpenArtifacts ? (
        <Item
          icon={<Layers size={14} aria-hidden="true" />}
          label="Artefactos"
          title="Artefactos — documentos e código do Canvas"
          onClick={after(onOpenArtifacts)}
        />
      ) : null}
      {onOpenWorkTasks ? (
        <Item
          icon={<ListChecks size={14} aria-hidden="true" />}
          label="Tarefas"
          title="Tarefas VornWork — a decorrer, à espera de ti e concluídas"
          onClick={after(onOpenWorkTasks)}
        />
      ) : null}
      {props.showWorkspaces ? (
        <>
          <Item
            icon={<Briefcase size={14} aria-hidden="true" />}
            label="VornWork"
            title="VornWork"
            onClick={after(() => go("/work"))}
          />
          <Item
            icon={<Code size={14} aria-hidden="true" />}
            label="Vorn Code"
            title="Vorn Code"
            onClick={after(() => go("/code"))}
          />
        </>
      ) : null}
      <Item
        icon={<Archive size={14} aria-hidden="true" />}
        label="Arquivadas"
        title="Arquivadas"
        pressed={props.showArchived}
        onClick={props.onToggleArchived}
      />
    </nav>
  );
}
