import { Ellipsis, RefreshCw, Trash2 } from "lucide-react";
import { useEffect, useId, useRef, type KeyboardEvent } from "react";
import { useClickOutside } from "../../foundation";
import { connectorTexts } from "./connectorTexts";

function menuItems(container: HTMLElement | null): HTMLElement[] {
  return container ? Array.from(container.querySelectorAll<HTMLElement>('[role="menuitem"]')) : [];
}

/** The options of one connected server: test it, or remove it. Keys as in the app's other menus. */
export function ConnectorMenu({
  titulo,
  aberto,
  onAbrir,
  onFechar,
  onTestar,
  onRetirar,
}: {
  titulo: string;
  aberto: boolean;
  onAbrir: () => void;
  onFechar: () => void;
  onTestar: () => void;
  onRetirar: () => void;
}) {
  const containerRef = useRef<HTMLDivElement>(null);
  const triggerRef = useRef<HTMLButtonElement>(null);
  const menuId = useId();
  useClickOutside(aberto, onFechar, containerRef);

  useEffect(() => {
    if (aberto) menuItems(containerRef.current)[0]?.focus({ preventScroll: true });
  }, [aberto]);

  const closeToTrigger = () => {
    onFechar();
    triggerRef.current?.focus({ preventScroll: true });
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (!aberto) return;
    const items = menuItems(containerRef.current);
    const current = items.indexOf(document.activeElement as HTMLElement);
    let next: HTMLElement | undefined;
    switch (event.key) {
      case "Escape":
        // Handled here, so the settings dialog stays open.
        event.preventDefault();
        event.stopPropagation();
        closeToTrigger();
        return;
      case "Tab":
        onFechar();
        return;
      case "ArrowDown":
        next = items[(current + 1) % items.length];
        break;
      case "ArrowUp":
        next = items[current <= 0 ? items.length - 1 : current - 1];
        break;
      case "Home":
        next = items[0];
        break;
      case "End":
        next = items[items.length - 1];
        break;
      default:
        return;
    }
    event.preventDefault();
    next?.focus({ preventScroll: true });
  };

  return (
    <div className="vn-lig-menu-ancora" ref={containerRef} onKeyDown={onKeyDown}>
      <button
        ref={triggerRef}
        type="button"
        className="vn-lig-icone"
        aria-label={connectorTexts.moreOptions(titulo)}
        aria-haspopup="menu"
        aria-expanded={aberto}
        aria-controls={aberto ? menuId : undefined}
        onClick={() => (aberto ? onFechar() : onAbrir())}
      >
        <Ellipsis size={16} aria-hidden="true" />
      </button>
      {aberto ? (
        <div className="vn-lig-menu" role="menu" id={menuId} aria-label={connectorTexts.moreOptions(titulo)}>
          <button type="button" role="menuitem" onClick={onTestar}>
            <RefreshCw size={14} aria-hidden="true" />
            {connectorTexts.test}
          </button>
          <button type="button" role="menuitem" className="vn-lig-perigo" onClick={onRetirar}>
            <Trash2 size={14} aria-hidden="true" />
            {connectorTexts.remove}
          </button>
        </div>
      ) : null}
    </div>
  );
}
