// The limits the mirror puts on what it sends: text lengths, the queue, the history it keeps.
import type { MirrorEvent, MirrorPending, MirrorUpdate } from "../screen/codeMirror";
import { mirrorDetailChars, mirrorSummaryChars } from "../screen/remoteApproval";

export const eventTextChars = 20_000;
export const keptEvents = 50;
export const maxQueuedUpdates = 100;
export const maxReceipts = 1_000;

/** An update as delivered: each carries its own id, so the service can drop a repeated delivery. */
export type QueuedUpdate = MirrorUpdate & { updateId: string };

export function cutEvent(event: MirrorEvent): MirrorEvent {
  return event.text.length > eventTextChars ? { ...event, text: event.text.slice(0, eventTextChars) } : event;
}

/** The approval as another device sees it; one whose text had to be cut may only be approved here. */
export function boundPending(pending: MirrorPending): MirrorPending {
  const cut =
    pending.summary.length > mirrorSummaryChars ||
    (pending.detail !== undefined && pending.detail.length > mirrorDetailChars);
  const bounded: MirrorPending = { ...pending, summary: pending.summary.slice(0, mirrorSummaryChars) };
  if (pending.detail !== undefined) bounded.detail = pending.detail.slice(0, mirrorDetailChars);
  if (cut || pending.requiresLocalReview === true) bounded.requiresLocalReview = true;
  return bounded;
}

/** The events in updates of `keptEvents` each. */
export function historyUpdates(events: readonly MirrorEvent[], newId: () => string): QueuedUpdate[] {
  const updates: QueuedUpdate[] = [];
  for (let at = 0; at < events.length; at += keptEvents) {
    updates.push({ events: events.slice(at, at + keptEvents).map(cutEvent), updateId: newId() });
  }
  return updates;
}
