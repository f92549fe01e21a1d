import type { SessionUser, Shell } from "../../foundation";
import type { AgentTool, ConfirmRequest, TurnModel } from "../agentTypes";
import type { CodeTurnClientOptions } from "../codeTurnClient";
import type { CreateCodeMirror } from "./codeMirror";

/** One code session kept on this computer. */
export interface CodeWorkspace {
  id: string;
  cwd: string;
  title: string;
  at?: number;
}

export interface PendingApproval {
  id: string;
  request: ConfirmRequest;
  /** True when another device may not approve it (it may still deny it). */
  localOnly: boolean;
}

/** What a screen builds its agent from; tests hand in their own. */
export interface CodeAgentParts {
  model: (options: CodeTurnClientOptions) => TurnModel;
  tools: (onPatch: (request: ConfirmRequest) => void) => AgentTool[];
}

export type CodeScreenProps = {
  serverUrl: string;
  token: string;
  user: SessionUser;
  shell: Shell;
  onUnauthorized: () => void;
  account: string;
  computerId?: string | null;
  initialSession?: CodeWorkspace;
  workspaceSessions?: readonly CodeWorkspace[];
  remote?: { online: boolean; error: string | null } | null;
  onOpenProject: (folder: string, isNew?: boolean) => void;
  onSelectSession?: (session: CodeWorkspace) => void;
  onSessionReady?: (clientSessionId: string, mirrorSessionId: string) => void;
  onSessionTitle?: (clientSessionId: string, title: string) => void;
  agent?: CodeAgentParts;
  createMirror?: CreateCodeMirror;
};
