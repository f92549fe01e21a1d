import type { GestorDeAtualizacoes } from "../foundation";
import type { SettingsAccount } from "./useSettingsAccount";

/** The signed-in user as the dialog shows it. */
export type SettingsUser = { name: string | null; email: string };

/** What the dialog hands every section. */
export type SectionContext = {
  account: SettingsAccount;
  user: SettingsUser;
  hasPassword: boolean;
  emailVerified: boolean;
  onUnauthorized: () => void;
  onOpenWeb: (path: string) => void;
  openLink: (url: string) => void;
  openConversation: (id: string) => void;
  onConversationsChanged: () => void;
  atualizacoes: GestorDeAtualizacoes;
};
