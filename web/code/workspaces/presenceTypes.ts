// What the coding page needs of the computer presence that lets other devices open sessions here.
import {
  ComputerPresence,
  type ComputerIdentity,
  type OpenSession,
  type PresenceProject,
} from "../mirror/ComputerPresence";

export type { ComputerIdentity, OpenSession, PresenceProject, SessionOpenRequest } from "../mirror/ComputerPresence";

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

export const createComputerPresence: CreatePresence = ({ serverUrl, token, identity }) =>
  new ComputerPresence(serverUrl, token, identity);
