import { formatNumber } from "./format";

/** The window-title badge of tasks that wait for the user while the page is hidden. */
export class WaitingBadge {
  private readonly keys = new Set<string>();
  private baseTitle: string | null = null;
  private badgeTitle: string | null = null;
  private listening = false;

  constructor(private readonly doc: Document | undefined) {}

  set(key: string, waiting: boolean): void {
    const doc = this.doc;
    if (doc === undefined) return;
    if (waiting) this.keys.add(key);
    else this.keys.delete(key);
    if (!this.listening) {
      this.listening = true;
      doc.addEventListener("visibilitychange", () => this.update());
    }
    this.update();
  }

  private update(): void {
    const doc = this.doc as Document;
    if (this.keys.size > 0 && doc.visibilityState === "hidden") {
      if (this.baseTitle === null || doc.title !== this.badgeTitle) this.baseTitle = doc.title;
      this.badgeTitle = `(${formatNumber(this.keys.size)}) À espera de ti · ${this.baseTitle}`;
      doc.title = this.badgeTitle;
    } else if (this.baseTitle !== null) {
      if (doc.title === this.badgeTitle) doc.title = this.baseTitle;
      this.baseTitle = null;
      this.badgeTitle = null;
    }
  }
}

const windowBadge = new WaitingBadge(typeof document === "undefined" ? undefined : document);

/** Marks a task (key "work:" and its id) as waiting for the user, or no longer waiting, and updates the title. */
export function setWaitingBadge(key: string, waiting: boolean): void {
  windowBadge.set(key, waiting);
}
