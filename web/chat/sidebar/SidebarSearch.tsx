import { Search, TextSearch } from "lucide-react";
import type { RefObject } from "react";

export type SidebarSearchProps = {
  value: string;
  searchRef?: RefObject<HTMLInputElement | null>;
  onSearch: (text: string) => void;
  onClose: () => void;
  onOpenGlobalSearch?: () => void;
  onNavigate?: () => void;
};

/** The conversation filter field, and the way into the search of every message. */
export function SidebarSearch({
  value,
  searchRef,
  onSearch,
  onClose,
  onOpenGlobalSearch,
  onNavigate,
}: SidebarSearchProps) {
  return (
    <>
      <div className="vn-search">
        <Search size={14} aria-hidden="true" />
        <input
          ref={searchRef}
          className="vn-search-input"
          type="search"
          placeholder="Procurar…"
          aria-label="Procurar conversas"
          value={value}
          autoFocus
          onChange={(event) => onSearch(event.target.value)}
          onKeyDown={(event) => {
            if (event.key !== "Escape") return;
            event.preventDefault();
            onSearch("");
            onClose();
          }}
        />
      </div>
      {onOpenGlobalSearch ? (
        <button
          type="button"
          className="vn-search-tudo"
          title="Atalho: Ctrl+K (⌘K no Mac)"
          onClick={() => {
            onOpenGlobalSearch();
            onNavigate?.();
          }}
        >
          <TextSearch size={13} aria-hidden="true" />
          <span>Procurar dentro das mensagens</span>
          <kbd>⌘K</kbd>
        </button>
      ) : null}
    </>
  );
}
