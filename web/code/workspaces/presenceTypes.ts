// What the coding page needs of the computer presence that lets other devices open sessions here.
import type { PresenceProject } from "./workspaceList";

export interface ComputerIdentity {
  name: string;
  platform: string;
  clientId: string;
}

export interface SessionOpenRequest {
  id: string;
  projectId: string;
  clientSessionId: string;
  resume?: boolean;
}

export type OpenSession = (request: SessionOpenRequest, computerId: string) => Promise<string>;

export interface WorkspacePresence {
  readonly id: string | null;
  readonly online: boolean;
  readonly error: string | null;
  poll: (projects: PresenceProject[], openSession: OpenSession) => Promise<void>;
}

export type CreatePresence = (options: {
  serverUrl: string;
  token: string;
  identity: ComputerIdentity;
}) => WorkspacePresence;
