import { AppFrame, type Shell } from "../foundation";

export type LibraryPageProps = {
  serverUrl: string;
  token: string;
  onUnauthorized: () => void;
  onOpenConversation: (id: string) => void;
  shell: Shell;
};

/** Placeholder of the library page until the library lands: the frame is real, the list is not there yet. */
export function LibraryPage({ shell }: LibraryPageProps) {
  return (
    <AppFrame shell={shell} title="Biblioteca">
      <p>A biblioteca de documentos ainda não está disponível nesta versão da aplicação.</p>
    </AppFrame>
  );
}
