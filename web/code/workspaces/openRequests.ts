// Open requests from other devices that wait for their session screen to report its mirror.
const openTimeoutMs = 25_000;

interface Waiting {
  resolve: (mirrorSessionId: string) => void;
  reject: (error: Error) => void;
  timer: ReturnType<typeof setTimeout>;
  promise: Promise<string>;
}

export class OpenRequests {
  private readonly waiting = new Map<string, Waiting>();

  constructor(private readonly timedOutText: string) {}

  /** The mirror session id of the client session once its screen reports it; fails after 25 s. */
  wait(clientSessionId: string): Promise<string> {
    // A second request for a session already waiting shares the first one's answer.
    const existing = this.waiting.get(clientSessionId);
    if (existing) return existing.promise;
    let resolve!: (id: string) => void;
    let reject!: (error: Error) => void;
    const promise = new Promise<string>((yes, no) => {
      resolve = yes;
      reject = no;
    });
    const timer = setTimeout(() => {
      this.waiting.delete(clientSessionId);
      reject(new Error(this.timedOutText));
    }, openTimeoutMs);
    this.waiting.set(clientSessionId, { resolve, reject, timer, promise });
    return promise;
  }

  /** Answers the request waiting for the session, if any. */
  answer(clientSessionId: string, mirrorSessionId: string): void {
    const entry = this.waiting.get(clientSessionId);
    if (!entry) return;
    clearTimeout(entry.timer);
    this.waiting.delete(clientSessionId);
    entry.resolve(mirrorSessionId);
  }

  /** Fails every waiting request with the text. */
  rejectAll(text: string): void {
    const entries = [...this.waiting.values()];
    this.waiting.clear();
    for (const entry of entries) {
      clearTimeout(entry.timer);
      entry.reject(new Error(text));
    }
  }
}
