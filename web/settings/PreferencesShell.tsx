import { ArrowLeft, ChevronRight, Search, X } from "lucide-react";
import { useEffect, useRef, useState, type MouseEvent, type ReactNode } from "react";
import type { SettingsNavItem } from "./catalogue";
import { settingsTexts } from "./settingsTexts";
import { settingsListEntries, visibleSettingsItems } from "./settingsSearch";

export type PreferencesShellProps = {
  open: boolean;
  active: string;
  onSelect: (id: string) => void;
  onClose: () => void;
  items: readonly SettingsNavItem[];
  children?: ReactNode;
  footer?: ReactNode;
  actions?: ReactNode;
  initialMobileDetail?: boolean;
};

export const narrowQuery = "(max-width: 800px)";

function isNarrow(): boolean {
  return typeof window.matchMedia === "function" && window.matchMedia(narrowQuery).matches;
}

/** The settings frame: a modal dialog with the searchable section list beside the active section. */
export function PreferencesShell({
  open,
  active,
  onSelect,
  onClose,
  items,
  children,
  footer,
  actions,
  initialMobileDetail = false,
}: PreferencesShellProps) {
  const dialogRef = useRef<HTMLDialogElement>(null);
  const contentRef = useRef<HTMLDivElement>(null);
  const backRef = useRef<HTMLButtonElement>(null);
  const navRef = useRef<HTMLElement>(null);
  const [search, setSearch] = useState("");
  const [mobileDetail, setMobileDetail] = useState(initialMobileDetail);
  const [wasOpen, setWasOpen] = useState(false);

  // Every opening starts with an empty search and, in a narrow window, on the list.
  if (open !== wasOpen) {
    setWasOpen(open);
    if (open) {
      setSearch("");
      setMobileDetail(initialMobileDetail);
    }
  }

  useEffect(() => {
    const dialog = dialogRef.current;
    if (!dialog) return;
    if (open && !dialog.open) dialog.showModal();
    if (!open && dialog.open) dialog.close();
  }, [open]);

  useEffect(() => {
    if (!open || !isNarrow()) return;
    if (mobileDetail) backRef.current?.focus();
    else navRef.current?.querySelector<HTMLElement>('[aria-current="page"]')?.focus();
  }, [open, mobileDetail]);

  useEffect(() => {
    if (contentRef.current) contentRef.current.scrollTop = 0;
  }, [active]);

  const onDialogClick = (event: MouseEvent<HTMLDialogElement>) => {
    const dialog = dialogRef.current;
    if (!dialog || event.target !== dialog) return;
    const box = dialog.getBoundingClientRect();
    const inside =
      event.clientX >= box.left &&
      event.clientX <= box.right &&
      event.clientY >= box.top &&
      event.clientY <= box.bottom;
    if (!inside) onClose();
  };

  const visible = visibleSettingsItems(items, search);
  const activeLabel = items.find((item) => item.id === active)?.label ?? "";

  return (
    <dialog
      ref={dialogRef}
      className="vn-preferences-dialog"
      aria-label={settingsTexts.dialogName}
      onCancel={(event) => {
        event.preventDefault();
        onClose();
      }}
      onClick={onDialogClick}
    >
      <div className="vn-preferences-layout" data-mobile-detail={mobileDetail ? "true" : "false"}>
        <aside className="vn-preferences-sidebar">
          <div className="vn-preferences-sidebar-heading">
            <button type="button" className="vn-preferences-close" aria-label={settingsTexts.close} onClick={onClose}>
              <X size={20} aria-hidden="true" />
            </button>
            <span>{settingsTexts.dialogName}</span>
          </div>
          <label className="vn-preferences-search">
            <Search size={17} aria-hidden="true" />
            {/* A plain text field: WebKit keeps Escape for a search field, and Escape must close the dialog. */}
            <input
              type="text"
              value={search}
              placeholder={settingsTexts.searchPlaceholder}
              aria-label={settingsTexts.searchName}
              spellCheck={false}
              autoComplete="off"
              autoCorrect="off"
              onChange={(event) => setSearch(event.currentTarget.value)}
            />
          </label>
          <nav ref={navRef} className="vn-preferences-nav" aria-label={settingsTexts.navName}>
            {visible.length === 0 ? (
              <p className="vn-preferences-empty" role="status">
                {settingsTexts.noResults}
              </p>
            ) : (
              settingsListEntries(visible).map((entry) => {
                if (entry.kind === "group") {
                  return (
                    <p key={entry.key} className="vn-preferences-group">
                      {entry.label}
                    </p>
                  );
                }
                const Icon = entry.item.icon;
                return (
                  <button
                    key={entry.key}
                    type="button"
                    aria-current={entry.item.id === active ? "page" : undefined}
                    onClick={() => {
                      onSelect(entry.item.id);
                      setMobileDetail(true);
                    }}
                  >
                    <Icon size={18} aria-hidden="true" />
                    <span>{entry.item.label}</span>
                    <ChevronRight className="vn-preferences-chevron" size={16} aria-hidden="true" />
                  </button>
                );
              })
            )}
          </nav>
          <div className="vn-preferences-footer">{footer}</div>
        </aside>
        <section className="vn-preferences-main">
          <header className="vn-preferences-header">
            <button
              ref={backRef}
              type="button"
              className="vn-preferences-back"
              aria-label={settingsTexts.back}
              onClick={() => setMobileDetail(false)}
            >
              <ArrowLeft size={20} aria-hidden="true" />
            </button>
            <h2>{activeLabel}</h2>
          </header>
          <div ref={contentRef} className="vn-preferences-content">
            {children}
          </div>
          {actions}
        </section>
      </div>
    </dialog>
  );
}
