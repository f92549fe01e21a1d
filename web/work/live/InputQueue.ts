// The queue of remote input for the live browser: coalesced, capped and sent in batches, one flush at a time.

import type { LiveInput } from "../records";
import { errorMessage, errorStatus } from "./liveErrors";
import { liveTexts } from "./liveTexts";

export const QUEUE_MAX = 200;
export const BATCH_MAX = 40;
export const THROTTLE_WAIT_MS = 300;

export type SendBatch = (eventos: LiveInput[]) => Promise<unknown>;

function isMove(input: LiveInput | undefined): boolean {
  return input?.t === "rato" && input.acao === "mover";
}

export class InputQueue {
  private items: LiveInput[] = [];
  private flushing = false;
  private stopped = false;

  constructor(
    private readonly send: SendBatch,
    private readonly onError: (text: string) => void,
    private readonly wait: (ms: number) => Promise<void> = (ms) => new Promise((resolve) => setTimeout(resolve, ms)),
  ) {}

  get length(): number {
    return this.items.length;
  }

  /** Queued and not yet sent, oldest first. */
  pending(): readonly LiveInput[] {
    return this.items;
  }

  add(input: LiveInput): void {
    if (this.stopped) return;
    const last = this.items.at(-1);
    if (input.t === "rato" && input.acao === "mover" && isMove(last)) {
      this.items[this.items.length - 1] = input;
    } else if (input.t === "roda" && last?.t === "roda") {
      this.items[this.items.length - 1] = { ...input, dx: last.dx + input.dx, dy: last.dy + input.dy };
    } else {
      this.items.push(input);
    }
    if (this.items.length > QUEUE_MAX) this.items.splice(0, this.items.length - QUEUE_MAX);
    void this.flush();
  }

  /** Drops what is queued and refuses more: the view went away or control went back to the agent. */
  stop(): void {
    this.stopped = true;
    this.items = [];
  }

  private async flush(): Promise<void> {
    if (this.flushing) return;
    this.flushing = true;
    try {
      while (this.items.length > 0 && !this.stopped) {
        const batch = this.items.splice(0, BATCH_MAX);
        try {
          await this.send(batch);
        } catch (error) {
          if (errorStatus(error) === 429) {
            // Throttled: that batch is given up, the rest follows a little later.
            await this.wait(THROTTLE_WAIT_MS);
            continue;
          }
          this.items = [];
          this.onError(errorMessage(error, liveTexts.inputFailed));
        }
      }
    } finally {
      this.flushing = false;
    }
  }
}
