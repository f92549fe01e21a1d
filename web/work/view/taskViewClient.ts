// The task view's API built from the client member by member, so that the compiler holds the two together: a
// client method renamed or retyped fails here instead of quietly hiding the section that needs it.

import type { ApiClient } from "../../foundation";
import type { TaskViewApi } from "./taskViewApi";

/** Some members of `T`, each of which may be missing. */
type Members<T, K extends keyof T> = { readonly [P in K]?: T[P] };

/** What the task view reads of the client; a page or a test may hand over a client without some of it. */
export interface TaskViewClient {
  readonly work?: Members<
    ApiClient["work"],
    "read" | "decide" | "session" | "events" | "message" | "continue" | "audit" | "files" | "fileBlob" | "saveToLibrary"
  >;
  readonly workLive?: Members<ApiClient["workLive"], "connect" | "command" | "keyframes" | "keyframe">;
  readonly conversations?: Members<ApiClient["conversations"], "get" | "createShare">;
}

function workOf(work: TaskViewClient["work"]): TaskViewApi["work"] {
  if (!work?.read) return undefined;
  return {
    read: work.read,
    decide: work.decide,
    session: work.session,
    events: work.events,
    message: work.message,
    continue: work.continue,
    audit: work.audit,
    files: work.files,
    fileBlob: work.fileBlob,
    saveToLibrary: work.saveToLibrary,
  };
}

function liveOf(live: TaskViewClient["workLive"]): TaskViewApi["workLive"] {
  if (!live?.connect || !live.command || !live.keyframes || !live.keyframe) return undefined;
  return { connect: live.connect, command: live.command, keyframes: live.keyframes, keyframe: live.keyframe };
}

/** The task view's API of a client: a member the client lacks hides what needs it. */
export function taskViewApiOf(client: TaskViewClient): TaskViewApi {
  const conversations = client.conversations;
  return {
    work: workOf(client.work),
    workLive: liveOf(client.workLive),
    conversations: conversations && { get: conversations.get, createShare: conversations.createShare },
  };
}
