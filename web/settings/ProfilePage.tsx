import { AppFrame, type Shell } from "../foundation";

export type ProfilePageProps = {
  serverUrl: string;
  token: string;
  shell: Shell;
  onUnauthorized: () => void;
  onEdit: () => void;
};

/** Placeholder of the profile page until it lands: the frame is real, the activity is not there yet. */
export function ProfilePage({ shell }: ProfilePageProps) {
  return (
    <AppFrame shell={shell} title="Perfil">
      <p>A atividade do perfil ainda não está disponível nesta versão da aplicação.</p>
    </AppFrame>
  );
}
